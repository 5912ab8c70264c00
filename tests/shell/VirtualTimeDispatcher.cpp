/*
 * Runs Qt's timers in virtual milliseconds: each registered timer keeps its next due time, and
 * AdvanceBy delivers the earliest due one, moves it one period on and repeats until none falls
 * within the target, sending every QTimerEvent straight to its object. Nothing runs between
 * advances, and processEvents only flushes posted events.
 */
#include "VirtualTimeDispatcher.h"

#include <QCoreApplication>
#include <QTimerEvent>
#include <algorithm>

void TVirtualTimeDispatcher::AdvanceBy(int64_t ms) {
    const int64_t until = now_ + ms;
    for (;;) {
        const auto next = std::min_element(timers_.begin(), timers_.end(),
                                           [](const Timer& a, const Timer& b) { return a.Due < b.Due; });
        if (next == timers_.end() || next->Due > until) break;
        now_ = next->Due;
        // The next due time is set before the event goes out, so a receiver that stops or restarts
        // the timer acts on the new entry; a zero interval still moves one millisecond on, so the
        // loop cannot stay at one instant. A 40 ms timer and AdvanceBy(120) give events at 40, 80
        // and 120.
        next->Due += std::max<qint64>(next->Interval, 1);
        // The receiver may stop or start timers, so `next` is not used after.
        QTimerEvent event(next->Id);
        QCoreApplication::sendEvent(next->Object, &event);
    }
    // The clock ends at the target even when nothing was due, so a timer registered afterwards
    // counts its first period from there.
    now_ = until;
}

bool TVirtualTimeDispatcher::processEvents(QEventLoop::ProcessEventsFlags) {
    QCoreApplication::sendPostedEvents();
    return false;
}

void TVirtualTimeDispatcher::registerTimer(int timerId, qint64 interval, Qt::TimerType timerType,
                                           QObject* object) {
    // The first event is one interval after now: registered at 600 with 1000, it falls due at
    // 1600.
    timers_.append({timerId, interval, timerType, object, now_ + interval});
}

bool TVirtualTimeDispatcher::unregisterTimer(int timerId) {
    // True only when at least one entry with that id was removed.
    return timers_.removeIf([timerId](const Timer& t) { return t.Id == timerId; }) > 0;
}

bool TVirtualTimeDispatcher::unregisterTimers(QObject* object) {
    return timers_.removeIf([object](const Timer& t) { return t.Object == object; }) > 0;
}

QList<QAbstractEventDispatcher::TimerInfo> TVirtualTimeDispatcher::registeredTimers(QObject* object) const {
    QList<TimerInfo> infos;
    for (const Timer& t : timers_)
        if (t.Object == object) infos.append({t.Id, int(t.Interval), t.Type});
    return infos;
}

int TVirtualTimeDispatcher::remainingTime(int timerId) {
    for (const Timer& t : timers_)
        if (t.Id == timerId) return int(t.Due - now_);
    // -1 for an id that is not registered.
    return -1;
}
