// Qt's timers in virtual time: an event dispatcher for the main thread that
// runs the timers registered with it only when a test advances its clock,
// so timer rules are shown without waiting and without wall-clock margins.
#pragma once

#include <QAbstractEventDispatcher>
#include <QList>
#include <cstdint>

class TVirtualTimeDispatcher : public QAbstractEventDispatcher {
public:
    // Delivers, in time order, every timer event due up to `ms` from now,
    // then stands there.
    void AdvanceBy(int64_t ms);

    bool processEvents(QEventLoop::ProcessEventsFlags flags) override;
    void registerSocketNotifier(QSocketNotifier*) override {}
    void unregisterSocketNotifier(QSocketNotifier*) override {}
    void registerTimer(int timerId, qint64 interval, Qt::TimerType timerType, QObject* object) override;
    bool unregisterTimer(int timerId) override;
    bool unregisterTimers(QObject* object) override;
    QList<TimerInfo> registeredTimers(QObject* object) const override;
    int remainingTime(int timerId) override;
    void wakeUp() override {}
    void interrupt() override {}

private:
    struct Timer {
        int Id;
        qint64 Interval;
        Qt::TimerType Type;
        QObject* Object;
        int64_t Due;
    };
    int64_t now_ = 0;
    QList<Timer> timers_;
};
