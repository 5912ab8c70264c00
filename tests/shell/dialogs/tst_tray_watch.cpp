// The desktop's tray is watched on a private session bus: a StatusNotifier
// host is found when the watcher appears or a host registers with it, never
// by asking again and again; a watcher that never answers holds back no tick.
#include <QApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QSemaphore>
#include <QThread>
#include <cstdio>
#include <algorithm>
#include <csignal>

#include "SessionBus.h"
#include "SwitchTimer.h"
#include "TrayHost.h"

namespace {

const char kWatcherService[] = "org.kde.StatusNotifierWatcher";
const char kWatcherPath[] = "/StatusNotifierWatcher";
constexpr int kTickMs = 40;
constexpr int kTicks = 10;
// Far above a tick's period on a busy machine, far below the time the bus
// waits for an answer.
constexpr qint64 kLongestTickGapMs = 1000;

}  // namespace

// The part of org.kde.StatusNotifierWatcher that decides Qt's tray backend.
class FakeWatcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ HostRegistered)
public:
    bool HostRegistered() const { return host; }
    bool host = false;
signals:
    void StatusNotifierHostRegistered();
};

// A watcher on a connection of its own, so that it answers the game's
// questions through the bus like another program.
class WatcherProgram {
public:
    WatcherProgram(const QString& name, bool host, bool answers)
        : bus_(QDBusConnection::connectToBus(QString::fromLocal8Bit(qgetenv("DBUS_SESSION_BUS_ADDRESS")), name)) {
        watcher_.host = host;
        // Signals relay only from the object's own thread.
        bus_.registerObject(kWatcherPath, &watcher_,
                            answers ? QDBusConnection::ExportAllProperties | QDBusConnection::ExportAllSignals
                                    : QDBusConnection::ExportAllProperties);
        // Calls are delivered in the object's thread; one that is stuck
        // never answers.
        if (!answers) {
            stuck_.start();
            QMetaObject::invokeMethod(&gate_, [this] { released_.acquire(); }, Qt::QueuedConnection);
            gate_.moveToThread(&stuck_);
            watcher_.moveToThread(&stuck_);
        }
        bus_.registerService(kWatcherService);
    }
    ~WatcherProgram() {
        bus_.unregisterService(kWatcherService);
        QDBusConnection::disconnectFromBus(bus_.name());
        released_.release();
        stuck_.quit();
        stuck_.wait();
    }
    void RegisterHost() {
        watcher_.host = true;
        emit watcher_.StatusNotifierHostRegistered();
    }

private:
    QThread stuck_;
    QObject gate_;
    QSemaphore released_;
    QDBusConnection bus_;
    FakeWatcher watcher_;
};

class TrayWatchTest : public QObject {
    Q_OBJECT
private slots:
    void aStatusNotifierHostIsFoundWhenItComes_data();
    void aStatusNotifierHostIsFoundWhenItComes();
    void aWatcherThatNeverAnswersHoldsBackNoTick();
};

void TrayWatchTest::aStatusNotifierHostIsFoundWhenItComes_data() {
    QTest::addColumn<bool>("watcherAtStart");
    QTest::addColumn<bool>("hostAtStart");
    QTest::newRow("watcher with a host before the start") << true << true;
    QTest::newRow("watcher without a host, a host registers later") << true << false;
    QTest::newRow("no watcher, then one with a host") << false << true;
}

void TrayWatchTest::aStatusNotifierHostIsFoundWhenItComes() {
    QFETCH(bool, watcherAtStart);
    QFETCH(bool, hostAtStart);
    static int round = 0;
    const QString name = QStringLiteral("watcher%1").arg(++round);
    std::unique_ptr<WatcherProgram> watcher;
    if (watcherAtStart) watcher = std::make_unique<WatcherProgram>(name, hostAtStart, true);
    TDesktopTrayWatch watch;
    QSignalSpy found(&watch, &TTrayWatch::Found);
    watch.Start();
    if (!hostAtStart || !watcherAtStart) {
        // Nothing to find yet: the watch waits without a word.
        QTest::qWait(300);
        QCOMPARE(found.size(), 0);
        if (watcher)
            watcher->RegisterHost();
        else
            watcher = std::make_unique<WatcherProgram>(name, true, true);
    }
    QTRY_COMPARE_WITH_TIMEOUT(found.size(), 1, 10000);
    QCOMPARE(found[0][0].value<TTrayHost>(), TTrayHost::StatusNotifier);
}

void TrayWatchTest::aWatcherThatNeverAnswersHoldsBackNoTick() {
    WatcherProgram hung(QStringLiteral("hung"), true, false);
    TDesktopTrayWatch watch;
    QSignalSpy found(&watch, &TTrayWatch::Found);
    TSwitchTimer ticks(kTickMs);
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    int ticked = 0;
    connect(&ticks, &TSwitchTimer::OnTimer, this, [&] {
        longestGap = std::max(longestGap, sinceTick.restart());
        ++ticked;
    });
    ticks.SetEnabled(true);
    sinceTick.start();
    watch.Start();
    QTRY_VERIFY_WITH_TIMEOUT(ticked >= kTicks, kTicks * kTickMs * 10);
    // A question that waited for its answer would hold one tick for as long
    // as the bus waits for the watcher.
    QVERIFY2(longestGap < kLongestTickGapMs, qPrintable(QString::number(longestGap)));
    QCOMPARE(found.size(), 0);
}

// A session bus of the test's own, started before anything connects to one.
class PrivateBus {
public:
    PrivateBus() {
        FILE* out = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1", "r");
        char address[512] = {};
        if (out && std::fgets(address, sizeof address, out) && std::fscanf(out, "%d", &pid_) == 1)
            qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray(address).trimmed());
        if (out) pclose(out);
    }
    ~PrivateBus() {
        if (pid_ > 0) kill(pid_, SIGTERM);
    }

private:
    int pid_ = 0;
};

int main(int argc, char** argv) {
    PrivateBus bus;
    QApplication app(argc, argv);
    TSessionBus connecting;
    TrayWatchTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tray_watch.moc"
