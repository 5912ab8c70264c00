// One game per score file. Two copies of the game on one rat.ini would each
// write their own table at the end, and the copy closing last would wipe the
// records of the other; so a second start on the same file asks the running
// game to come forward and ends instead.
//
// The running game owns a name on the session bus derived from the score
// file's canonical path; without a session bus it holds a lock file and a
// local socket in the runtime directory. A start in another directory gets
// another name and is a game of its own.
#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QLockFile;
class TLocalListener;

enum class TClaim {
    Run,           // no other game uses the file (or nobody can tell): play
    Forwarded,     // the game already running on the file was asked forward
    HeldElsewhere  // another game holds the file but did not answer
};

// The hex key of a score file: the same for every path to one file.
QString ScoreFileKey(const QString& scoreFile);

class TSingleInstance : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.example.Burrowbop.Game")
public:
    // `useSessionBus` false keeps to the runtime directory (tests).
    explicit TSingleInstance(const QString& scoreFile, bool useSessionBus = true,
                             QObject* parent = nullptr);
    ~TSingleInstance() override;

    TClaim Claim();

public slots:
    // Called by a second start.
    Q_SCRIPTABLE void BringForward();

signals:
    void BringForwardRequested();

private:
    TClaim ClaimOnBus();
    TClaim ClaimInRuntimeDir();
    bool ListenLocally();

    QString key_;
    bool useBus_;
    bool registeredOnBus_ = false;
    std::unique_ptr<QLockFile> lock_;
    TLocalListener* listener_ = nullptr;
};
