// One game per score file. Two copies of the game on one rat.ini would each
// write their own table at the end, and the copy closing last would wipe the
// records of the other; so a second start on the same file asks the running
// game to come forward and ends instead.
//
// The running game holds a lock on a file in the runtime directory named
// after the score file's canonical path (its bytes, whatever their
// encoding), and listens on a socket beside it. The kernel lets go of the
// lock when the process ends however it ends, so a game that died never
// blocks the next one; a game that ends normally removes both files. A
// start in another directory gets another name and is a game of its own.
//
// The runtime directory is $XDG_RUNTIME_DIR when that is a directory of the
// player's that nobody else may enter; otherwise one of the game's own,
// made private under the player's cache directory. A lock or socket file
// that another user owns is never used.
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
// ".sock"; empty when there is no private runtime directory.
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
    bool locked_ = false;
    TLocalListener* listener_ = nullptr;
};
