// A listening socket in the file system that hands each line a client sends
// to a callback, and the client's side: one short message. Plain Unix
// sockets, so the program needs no networking library for them.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

class TLocalListener : public QObject {
    Q_OBJECT
public:
    explicit TLocalListener(std::function<void(const QByteArray&)> onMessage, QObject* parent = nullptr);
    ~TLocalListener() override;
    // Replaces a socket file left at `path`; only this user may connect.
    bool Listen(const QString& path);

private:
    void Accept();

    std::function<void(const QByteArray&)> onMessage_;
    int listener_ = -1;
    QString path_;
};

// Connects to `path` and sends `message`; false when nobody listens there
// or the message could not be sent within `timeoutMs`.
bool SendLocalMessage(const QString& path, const QByteArray& message, int timeoutMs);
