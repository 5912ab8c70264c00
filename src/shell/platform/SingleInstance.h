// One game per score file. Two copies of the game on one rat.ini would each
// write their own table at the end, and the copy closing last would wipe the
// records of the other; so a second start on the same file asks the running
// game to come forward and ends instead.
//
// The running game holds a lock on a file in the runtime directory named
// after the score file's canonical path, and listens on a socket beside it.
// The kernel lets go of the lock when the process ends however it ends, so a
// game that died never blocks the next one. A start in another directory
// gets another name and is a game of its own.
#pragma once

#include <QObject>
#include <QString>

class TLocalListener;

enum class TClaim {
    Run,           // no other game uses the file (or nobody can tell): play
    Forwarded,     // the game already running on the file was asked forward
    HeldElsewhere  // another game holds the file but did not answer
};

// The hex key of a score file: the same for every path to one file.
QString ScoreFileKey(const QString& scoreFile);

// The runtime directory's file of a score file's game: `suffix` ".lock" or
// ".sock".
QString SingleInstanceFile(const QString& scoreFile, const char* suffix);

class TSingleInstance : public QObject {
    Q_OBJECT
public:
    explicit TSingleInstance(const QString& scoreFile, QObject* parent = nullptr);
    ~TSingleInstance() override;

    TClaim Claim();

signals:
    // A second start asked this game to come forward.
    void BringForwardRequested();

private:
    enum class TLock { Taken, Held, Unknown };
    TLock TryLock();
    bool ListenLocally();

    QString lockPath_;
    QString socketPath_;
    int lock_ = -1;
    TLocalListener* listener_ = nullptr;
};
