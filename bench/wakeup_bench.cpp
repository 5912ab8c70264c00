// Wake-ups of the program while no game runs, against a bare Qt window in
// the same run, under an Xvfb, a session bus and a sound server of its own:
//   the program idle before its first     vs a Qt program of one bare window
//   game, paused, hidden and over, with      of the playfield's size, with and
//   and without a tray (trayer)              without the same tray;
//   the sound server with the program     vs the sound server with no game
//   open, idle and paused                    (its wake-ups, its sink's state).
// A wake-up is a context switch of any thread of the process (voluntary or
// not), counted from /proc/PID/task/*/status over ten quiet seconds. The
// aim is no more wake-ups than the bare window, and a sound server that
// rests as it does without the game. Each program runs in a child process
// (this program re-invoked with --child=KIND), which builds the game's
// windows as the program does and brings the game into the state named.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "BenchSession.h"
#include "Program.h"
#include "TMainForm.h"
#include "SessionBus.h"
#include "SoundServer.h"

namespace {

constexpr int kQuietSeconds = 10;
// After the child says it is ready: the tray icon, the sound's library and
// the first paints have settled.
constexpr std::chrono::milliseconds kSettle(1500);
// A sink suspends after some seconds without a running stream.
constexpr std::chrono::seconds kSinkSuspendWait(12);
constexpr int kGameSeconds = 59;
std::string self;
const TSoundServer* soundServer = nullptr;

// --- children ------------------------------------------------------------------

void ReportReady(int fd) {
    const char ready[] = "ready\n";
    if (write(fd, ready, sizeof ready - 1) < 0) _exit(1);
}

int RunBareChild(int fd) {
    QWidget window;
    window.setFixedSize(437, 284);
    window.show();
    QTimer::singleShot(0, [fd] { ReportReady(fd); });
    return QApplication::exec();
}

// Ten records of 99 points, so that a game ends without asking for a name.
QString FullScoreFile(const QTemporaryDir& dir) {
    const QString path = dir.filePath("rat.ini");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    for (int i = 0; i < 10; ++i) file.write(QStringLiteral("[%1]\nName=a\nDate=1\nScore=99\n").arg(i).toLatin1());
    return path;
}

// Brings a started program into `state`: "idle", "paused", "hidden", "over",
// "about" (idle with the About window open), or "running" (a game, the
// contrast).
void Reach(TGameController& game, const std::string& state) {
    if (state == "idle") return;
    // The modal showing runs a loop of its own; the readiness check runs in it.
    if (state == "about") return QTimer::singleShot(0, [&game] { game.RatMenu.cmAbout.trigger(); });
    game.RatMenu.cmNewGame.trigger();
    if (state == "paused") game.RatMenu.cmPauseOrResume.trigger();
    if (state == "hidden") game.RatMenu.cmHide.trigger();
    // The countdown runs out at once; the next tick ends the game.
    if (state == "over")
        for (int second = 0; second < kGameSeconds; ++second) emit game.ScoreTimer.OnTimer();
}

int RunGameChild(const std::string& state, bool tray, int fd) {
    TSessionBus bus;
    QTemporaryDir dir;
    TGameOptions options;
    options.ScoreFilePath = FullScoreFile(dir).toStdString();
    TProgram program(options);
    TGameController& game = *program.Controller;
    program.MainForm->show();
    // Ready once the state is reached, the tray icon (if any) is in its tray
    // and no game tick is left (unless a game is to run).
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if ((tray && !game.TrayIcon.IsAdded()) || game.RatTimer.Enabled() != (state == "running")) return;
        check.stop();
        ReportReady(fd);
    });
    QTimer::singleShot(0, [&] {
        Reach(game, state);
        check.start(10);
    });
    return QApplication::exec();
}

int RunChild(const std::string& kind, int argc, char** argv) {
    QApplication app(argc, argv);
    const int fd = std::atoi(argv[3]);
    if (kind == "bare") return RunBareChild(fd);
    return RunGameChild(kind, std::string(argv[2]) == "tray", fd);
}

// --- the driver ----------------------------------------------------------------

// Context switches of every thread of `pid` so far.
long long ContextSwitches(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    long long total = 0;
    DIR* dir = opendir(tasks.c_str());
    if (!dir) return 0;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        FILE* status = std::fopen((tasks + "/" + entry->d_name + "/status").c_str(), "r");
        if (!status) continue;
        char line[256];
        long long n = 0;
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "voluntary_ctxt_switches: %lld", &n) == 1 ||
                std::sscanf(line, "nonvoluntary_ctxt_switches: %lld", &n) == 1)
                total += n;
        std::fclose(status);
    }
    closedir(dir);
    return total;
}

// Wake-ups a second of each of `pids` over the same quiet seconds.
std::vector<double> WakeupsPerSecond(const std::vector<pid_t>& pids) {
    std::vector<long long> before;
    for (pid_t pid : pids) before.push_back(ContextSwitches(pid));
    std::this_thread::sleep_for(std::chrono::seconds(kQuietSeconds));
    std::vector<double> rates;
    for (size_t i = 0; i < pids.size(); ++i)
        rates.push_back(double(ContextSwitches(pids[i]) - before[i]) / kQuietSeconds);
    return rates;
}

// A child of this program, running until the object goes.
class Child {
public:
    Child(const std::string& kind, bool tray) {
        std::string line;
        pid_ = StartAndReadLine({self, "--child=" + kind, tray ? "tray" : "no-tray", "{fd}"}, line);
    }
    ~Child() { Stop(pid_); }
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_;
};

// The wake-ups of a child in `kind`'s state, once it has settled.
double ChildWakeups(const std::string& kind, bool tray) {
    Child child(kind, tray);
    if (child.Pid() < 0) return -1;
    std::this_thread::sleep_for(kSettle);
    return WakeupsPerSecond({child.Pid()}).front();
}

// The XEmbed tray trayer, until the object goes.
class Tray {
public:
    Tray() {
        pid_ = fork();
        if (pid_ == 0) {
            execlp("trayer", "trayer", "--edge", "bottom", "--widthtype", "request", "--height", "32",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        WaitForOwner();
    }
    ~Tray() { Stop(pid_); }

private:
    // trayer owns _NET_SYSTEM_TRAY_S0 once it is up.
    static void WaitForOwner() {
        xcb_connection_t* x = xcb_connect(nullptr, nullptr);
        const char name[] = "_NET_SYSTEM_TRAY_S0";
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, sizeof name - 1, name), nullptr);
        for (int tries = 0; atom && tries < 200; ++tries) {
            xcb_get_selection_owner_reply_t* owner =
                xcb_get_selection_owner_reply(x, xcb_get_selection_owner(x, atom->atom), nullptr);
            const bool owned = owner && owner->owner != XCB_WINDOW_NONE;
            free(owner);
            if (owned) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        free(atom);
        xcb_disconnect(x);
    }
    pid_t pid_;
};

void BM_QuietState(benchmark::State& state, const char* kind, bool withTray) {
    std::unique_ptr<Tray> tray;
    if (withTray) tray = std::make_unique<Tray>();
    for (auto _ : state) {
        const double bare = ChildWakeups("bare", withTray);
        const double game = ChildWakeups(kind, withTray);
        if (bare < 0 || game < 0) return state.SkipWithError("a child did not start");
        state.counters["wakeups_per_s"] = game;
        state.counters["bare_wakeups_per_s"] = bare;
        state.counters["extra_per_s"] = game - bare;
    }
}
BENCHMARK_CAPTURE(BM_QuietState, idle_no_tray, "idle", false)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_QuietState, paused_no_tray, "paused", false)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_QuietState, hidden_no_tray, "hidden", false)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_QuietState, over_no_tray, "over", false)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_QuietState, idle_tray, "idle", true)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_QuietState, paused_tray, "paused", true)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_QuietState, hidden_tray, "hidden", true)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_QuietState, over_tray, "over", true)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_QuietState, about_open_no_tray, "about", false)->Iterations(1)->Unit(benchmark::kSecond);
// The contrast: a game that runs ticks 25 times a second.
BENCHMARK_CAPTURE(BM_QuietState, running_no_tray, "running", false)->Iterations(1)->Unit(benchmark::kSecond);

// The sound server's wake-ups and its sink's state over the quiet seconds,
// once its sink has had the time to suspend.
struct TServerQuiet {
    double wakeupsPerSecond = 0;  // all of its processes
    double mainWakeupsPerSecond = 0;  // the server that drives the sink
    std::string sinkState;
};

TServerQuiet ServerWhileQuiet(const TSoundServer& server) {
    server.WaitForSinkState("SUSPENDED", kSinkSuspendWait);
    // The server's answers to the state's questions are over too.
    std::this_thread::sleep_for(kSettle);
    const std::vector<double> rates = WakeupsPerSecond(server.Pids());
    TServerQuiet quiet;
    for (double rate : rates) quiet.wakeupsPerSecond += rate;
    quiet.mainWakeupsPerSecond = rates.front();
    quiet.sinkState = server.SinkState();
    return quiet;
}

void BM_SoundServer(benchmark::State& state, const char* kind) {
    if (!soundServer || !soundServer->Running()) return state.SkipWithError("no sound server");
    for (auto _ : state) {
        const TServerQuiet alone = ServerWhileQuiet(*soundServer);
        Child child(kind, false);
        if (child.Pid() < 0) return state.SkipWithError("the child did not start");
        const TServerQuiet withGame = ServerWhileQuiet(*soundServer);
        state.counters["server_wakeups_per_s"] = withGame.wakeupsPerSecond;
        state.counters["no_game_server_wakeups_per_s"] = alone.wakeupsPerSecond;
        state.counters["main_wakeups_per_s"] = withGame.mainWakeupsPerSecond;
        state.counters["no_game_main_wakeups_per_s"] = alone.mainWakeupsPerSecond;
        state.counters["sink_suspended"] = withGame.sinkState == "SUSPENDED";
        state.counters["no_game_sink_suspended"] = alone.sinkState == "SUSPENDED";
        state.SetLabel(std::string(soundServer->Kind()) + ": sink " + withGame.sinkState + " with the game, " +
                       alone.sinkState + " without");
    }
}
BENCHMARK_CAPTURE(BM_SoundServer, game_idle, "idle")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_SoundServer, game_paused, "paused")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_SoundServer, game_over, "over")->Iterations(1)->Unit(benchmark::kSecond);
// The contrast: a game that runs keeps its stream open and the sink running.
BENCHMARK_CAPTURE(BM_SoundServer, game_running, "running")->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    self = argv[0];
    if (argc >= 4 && std::string(argv[1]).rfind("--child=", 0) == 0)
        return RunChild(std::string(argv[1]).substr(8), 1, argv);
    const pid_t xvfb = StartXvfb();
    if (xvfb < 0) {
        std::fprintf(stderr, "wakeup_bench: could not start Xvfb\n");
        return 1;
    }
    const pid_t bus = StartSessionBus();
    const std::string runtime = MakeRuntimeDir();
    {
        const TSoundServer sound;
        soundServer = &sound;
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        soundServer = nullptr;
    }
    Stop(bus);
    Stop(xvfb);
    if (!runtime.empty()) std::filesystem::remove_all(runtime);
    return 0;
}
