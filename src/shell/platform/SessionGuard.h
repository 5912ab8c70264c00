// Saves the records when the program is ended from outside: SIGTERM, SIGINT
// and SIGHUP end the program through the playfield, the desktop session's
// end saves at once, and a process exit without a close (the X connection
// lost at logout) saves from an exit handler. The save callback decides
// whether anything is still unsaved, so the table is written once. Neither
// waits for the player: the program ends whatever the save's outcome. Any
// number of signals ends it once; the handler never blocks. A few descriptors
// are held in reserve while it runs and let go for those saves, so that they
// can open their files even when the process has used up all the others.
#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

class TSessionGuard : public QObject {
    Q_OBJECT
public:
    // `closeProgram` saves what is unsaved and ends the program, asking
    // nothing; `saveNow` writes the table if it has not been written since
    // it last changed.
    TSessionGuard(std::function<void()> closeProgram, std::function<void()> saveNow,
                  QObject* parent = nullptr);
    ~TSessionGuard() override;

private:
    void OnSignal();

    std::function<void()> closeProgram_;
    QSocketNotifier* notifier_ = nullptr;
    bool ending_ = false;
};
