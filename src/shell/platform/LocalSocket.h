// A listening socket in the file system that hands the one short line each
// client sends to a callback, and the client's side: one short message.
// Plain Unix sockets, so the program needs no networking library for them.
//
// Nobody can use the socket against the game: it serves a few clients at a
// time, drops one that sends nothing within a second, more than one line or
// a long one, and stops accepting for a while, without spinning, when the
// process has no descriptor left.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class QSocketNotifier;

class TLocalListener : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxClients = 4;
    static constexpr int kClientTimeoutMs = 1000;
    static constexpr qsizetype kMaxLineBytes = 64;  // the newline included

    explicit TLocalListener(std::function<void(const QByteArray&)> onMessage, QObject* parent = nullptr);
    ~TLocalListener() override;
    // Replaces a socket file of this user left at `path` (never another
    // user's file); only this user may connect.
    bool Listen(const QString& path);

private:
    void Accept();
    void Serve(int client);
    void UpdateAccepting();

    std::function<void(const QByteArray&)> onMessage_;
    int listener_ = -1;
    QString path_;
    QSocketNotifier* acceptNotifier_ = nullptr;
    int clients_ = 0;
    QTimer outOfDescriptors_;  // accepting waits while it runs
};

// Connects to `path` and sends `message`; false when nobody listens there,
// the socket file is not this user's, or the message could not be sent
// within `timeoutMs`.
bool SendLocalMessage(const QString& path, const QByteArray& message, int timeoutMs);
