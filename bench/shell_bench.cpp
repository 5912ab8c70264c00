// The program against plain Qt programs, side by side under one Xvfb with a
// session bus of its own, as on a desktop:
//   the program (its own binary) from   vs a Qt program of one bare window
//   its start until the X server has       of the same size, until mapped,
//   mapped both windows, and its peak      and its peak memory;
//   memory until then and half a second
//   later
//   start until both windows have had    vs a bare 437 x 284 window's start
//   their first paint                       to its first paint (both in this
//                                           program, with its libraries),
//   peak memory of that start             vs the bare window's,
//   the About window's first showing      vs a plain dialog's first showing
//   in a started game (the first text       of a label in a started bare
//   the program shows)                      window (both load the fonts),
//   CPU time over ten seconds of a game  vs repainting a 437 x 284 image
//   (start-up excluded; it is measured      every 40 ms,
//   by the start comparisons)
//   peak memory of that game             vs the bare window.
// Each is reported as a ratio (aim: under 1.5; start and peak memory under
// 1.3), with the number of installed fonts where fonts matter; the bare
// window's start against itself shows how far two equal starts differ. Every
// measurement runs in a child process (this program re-invoked with
// --child=KIND, or the program itself), so that start-up, CPU time and peak
// memory are each the process's own.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <csignal>
#include <functional>
#include <future>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "BenchSession.h"
#include "OutsideStart.h"
#include "Program.h"
#include "SessionBus.h"
#include "SharedBitmaps.h"
#include "TMainForm.h"
#include "TAboutBox.h"
#include "TCtrlForm.h"

namespace {

constexpr int kGameSeconds = 10;
std::string self;  // this program's path, for the children

// --- children ------------------------------------------------------------------

// Runs `done` once every watched window has had its first paint.
struct FirstPaint : QObject {
    std::function<void()> done;
    QSet<QObject*> waiting;
    explicit FirstPaint(std::function<void()> then) : done(std::move(then)) {}
    void Watch(QWidget* window) {
        waiting.insert(window);
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && waiting.remove(watched) && waiting.isEmpty())
            QTimer::singleShot(0, this, done);
        return false;
    }
};

// Prints the time since `startNs` and ends the process at once.
void ReportTimeSince(int64_t startNs) {
    std::printf("%lld\n", static_cast<long long>(NowNs() - startNs));
    std::fflush(stdout);
    _exit(0);
}

double CpuSecondsOfSelf() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

// Measures the CPU time of the next ten seconds of the running program,
// start-up excluded, prints it in nanoseconds and ends the process.
void ReportCpuOfTheNextTenSeconds() {
    const double start = CpuSecondsOfSelf();
    QTimer::singleShot(kGameSeconds * 1000, [start] {
        std::printf("%lld\n", static_cast<long long>((CpuSecondsOfSelf() - start) * 1e9));
        std::fflush(stdout);
        _exit(0);
    });
}

class ImageWindow : public QWidget {
public:
    QImage image{437, 284, QImage::Format_RGB32};
    ImageWindow() {
        setFixedSize(image.size());
        image.fill(Qt::darkGreen);
    }
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, image); }
};

constexpr QSize kBareSize(437, 284);
// The About window's second caption: Latin and Chinese text.
const char kSampleText[] = "敲洞乐 版本2.6";

// A bare window; "dialog-first" then times a plain dialog's first showing of
// a label, the first text of the process.
int RunBareChild(const std::string& kind, int64_t startNs, QApplication& app) {
    QWidget window;
    window.setFixedSize(kBareSize);
    // The dialog exists only for "dialog-first", so that the bare start
    // carries no work of it.
    std::optional<QDialog> dialog;
    FirstPaint dialogShown([&] { ReportTimeSince(startNs); });
    FirstPaint windowShown([&] { ReportTimeSince(startNs); });
    if (kind == "dialog-first")
        windowShown.done = [&] {
            startNs = NowNs();
            dialog.emplace();
            new QLabel(QString::fromUtf8(kSampleText), &*dialog);
            dialogShown.Watch(&*dialog);
            dialog->show();
        };
    windowShown.Watch(&window);
    window.show();
    return app.exec();
}

int RunRepaintChild(QApplication& app) {
    ImageWindow window;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &window, [&] { window.update(); });
    timer.start(40);
    window.show();
    QTimer::singleShot(0, [] { ReportCpuOfTheNextTenSeconds(); });
    return app.exec();
}

// The program: "game-start" times its start until both windows are painted,
// "about-first" then the About window's first showing, "game-run" a game.
// It starts as its main does: the pictures decoded on a thread of their own
// since before the application, the session bus connected on another.
int RunGameChild(const std::string& kind, int64_t startNs, QApplication& app,
                 std::future<TDecodedPictures>& pictures) {
    TSessionBus sessionBus;
    QTemporaryDir dir;
    TGameOptions options;
    options.ScoreFilePath = dir.filePath("rat.ini").toStdString();
    options.Pictures = [&pictures] { return pictures.get(); };
    TProgram program(options);
    FirstPaint aboutShown([&] { ReportTimeSince(startNs); });
    FirstPaint started([&] { ReportTimeSince(startNs); });
    if (kind == "about-first")
        started.done = [&] {
            startNs = NowNs();
            aboutShown.Watch(program.AboutBox.get());
            program.AboutBox->ShowModal();
        };
    if (kind == "game-run") {
        QTimer::singleShot(0, [&] {
            program.Controller->RatMenu.cmNewGame.trigger();
            ReportCpuOfTheNextTenSeconds();
        });
    } else {
        started.Watch(program.MainForm.get());
        started.Watch(program.CtrlForm.get());
    }
    program.MainForm->show();
    return app.exec();
}

int RunChild(const std::string& kind, int64_t startNs, int argc, char** argv) {
    const bool game = kind != "bare" && kind != "dialog-first" && kind != "repaint";
    std::future<TDecodedPictures> pictures;
    if (game) pictures = std::async(std::launch::async, DecodeSharedPictures);
    QApplication app(argc, argv);
    if (game) return RunGameChild(kind, startNs, app, pictures);
    if (kind == "repaint") return RunRepaintChild(app);
    return RunBareChild(kind, startNs, app);
}

// --- the driver ----------------------------------------------------------------

struct ChildResult {
    double reportedMs = 0;  // what the child printed
    double cpuSeconds = 0;
    double peakKiB = 0;
};

ChildResult RunChildProcess(const char* kind) {
    int out[2];
    if (pipe(out) != 0) std::abort();
    const int64_t start = NowNs();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        const std::string kindArg = std::string("--child=") + kind;
        const std::string startArg = std::to_string(start);
        execl(self.c_str(), self.c_str(), kindArg.c_str(), startArg.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buffer[64];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    ChildResult result;
    result.reportedMs = text.empty() ? 0 : std::stod(text) / 1e6;
    result.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                        usage.ru_stime.tv_usec / 1e6;
    result.peakKiB = static_cast<double>(usage.ru_maxrss);
    return result;
}

// The fonts the system offers (a desktop has far more than a build machine).
double InstalledFonts() {
    FILE* list = popen("fc-list 2>/dev/null", "r");
    if (!list) return 0;
    double lines = 0;
    for (int c; (c = std::fgetc(list)) != EOF;) lines += c == '\n';
    pclose(list);
    return lines;
}

// Times and peak memories of a measured program against its baseline, over
// the iterations of one benchmark. The times are reported as medians: other
// work on the machine only ever lengthens a start, and a median is not
// carried away by the few starts it hit hard.
struct Tally {
    std::vector<double> times, baseTimes;
    double peakKiB = 0, basePeakKiB = 0;

    void Add(double ms, double baseMs, double peak, double basePeak) {
        times.push_back(ms);
        baseTimes.push_back(baseMs);
        peakKiB = std::max(peakKiB, peak);
        basePeakKiB = std::max(basePeakKiB, basePeak);
    }
    static double Median(std::vector<double> values) {
        if (values.empty()) return 0;
        const auto middle = values.begin() + values.size() / 2;
        std::nth_element(values.begin(), middle, values.end());
        return *middle;
    }
    void Report(benchmark::State& state) const {
        const double time = Median(times), baseTime = Median(baseTimes);
        state.counters["ms"] = time;
        state.counters["base_ms"] = baseTime;
        state.counters["ratio"] = time / baseTime;
        state.counters["peak_MiB"] = peakKiB / 1024;
        state.counters["base_peak_MiB"] = basePeakKiB / 1024;
        state.counters["peak_ratio"] = peakKiB / basePeakKiB;
        state.counters["fonts"] = InstalledFonts();
    }
};

// Runs `measure` and `base` as pairs, the first pair as a warm-up that is not
// counted (it alone would load the libraries and fonts from the disk), and
// takes turns at which of a pair goes first: a process that has just ended
// leaves the X server and the bus work that slows the next start.
template <typename Result>
void RunInPairs(benchmark::State& state, const std::function<Result()>& measure, const std::function<Result()>& base,
                const std::function<void(const Result&, const Result&)>& add) {
    measure();
    base();
    bool baseFirst = true;
    for (auto _ : state) {
        std::optional<Result> baseResult;
        if (baseFirst) baseResult = base();
        const Result measured = measure();
        if (!baseFirst) baseResult = base();
        baseFirst = !baseFirst;
        add(measured, *baseResult);
    }
}

// Runs `kind` against `baseKind` in turns and reports the median times, their
// ratio and the ratio of the largest peak memories.
void CompareChildren(benchmark::State& state, const char* kind, const char* baseKind) {
    Tally tally;
    RunInPairs<ChildResult>(
        state, [kind] { return RunChildProcess(kind); }, [baseKind] { return RunChildProcess(baseKind); },
        [&](const ChildResult& measured, const ChildResult& base) {
            tally.Add(measured.reportedMs, base.reportedMs, measured.peakKiB, base.peakKiB);
            state.SetIterationTime(measured.reportedMs / 1000);
        });
    tally.Report(state);
}

// Start until both windows are painted, against the bare window's start.
void BM_StartToBothWindowsPainted(benchmark::State& state) { CompareChildren(state, "game-start", "bare"); }
BENCHMARK(BM_StartToBothWindowsPainted)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// The bare window against itself, taken as the start above: the ratio that
// two equal starts give on this machine now, the yardstick for the others.
void BM_BareStartAgainstItself(benchmark::State& state) { CompareChildren(state, "bare", "bare"); }
BENCHMARK(BM_BareStartAgainstItself)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// The About window's first showing, against a plain dialog's first label.
void BM_FirstAboutShowing(benchmark::State& state) { CompareChildren(state, "about-first", "dialog-first"); }
BENCHMARK(BM_FirstAboutShowing)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// The program itself (its main, both windows) started from outside, until the
// X server has mapped both its windows, against a Qt program of one bare
// window of the same size; with each one's peak memory until then and until
// half a second later (settled_peak), when work left for after the start has
// been done.
void BM_ProgramStartFromOutside(benchmark::State& state) {
    QTemporaryDir dir;
    const QByteArray directory = dir.path().toLocal8Bit();
    Tally tally;
    double settledKiB = 0, baseSettledKiB = 0;
    bool failed = false;
    RunInPairs<TOutsideStart>(
        state, [&] { return StartUntilMapped(BURROWBOP_PROGRAM, 2, directory.constData()); },
        [&] { return StartUntilMapped(BARE_WINDOW_PROGRAM, 1, directory.constData()); },
        [&](const TOutsideStart& measured, const TOutsideStart& base) {
            failed = failed || base.mappedMs == 0 || measured.mappedMs == 0;
            tally.Add(measured.mappedMs, base.mappedMs, measured.peakKiB, base.peakKiB);
            baseSettledKiB = std::max(baseSettledKiB, base.settledPeakKiB);
            settledKiB = std::max(settledKiB, measured.settledPeakKiB);
            state.SetIterationTime(measured.mappedMs / 1000);
        });
    if (failed) return state.SkipWithError("no windows mapped");
    tally.Report(state);
    state.counters["settled_peak_MiB"] = settledKiB / 1024;
    state.counters["settled_peak_ratio"] = settledKiB / baseSettledKiB;
}
BENCHMARK(BM_ProgramStartFromOutside)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_TenSecondsOfAGame(benchmark::State& state) {
    for (auto _ : state) {
        const ChildResult base = RunChildProcess("repaint");
        const ChildResult game = RunChildProcess("game-run");
        const ChildResult bare = RunChildProcess("bare");
        // reportedMs carries the CPU time of the ten seconds, in ms.
        state.SetIterationTime(game.reportedMs / 1000);
        state.counters["game_cpu_s"] = game.reportedMs / 1000;
        state.counters["repaint_cpu_s"] = base.reportedMs / 1000;
        state.counters["cpu_ratio"] = game.reportedMs / base.reportedMs;
        // The whole processes, start-up included.
        state.counters["process_cpu_ratio"] = game.cpuSeconds / base.cpuSeconds;
        state.counters["game_peak_MiB"] = game.peakKiB / 1024;
        state.counters["bare_peak_MiB"] = bare.peakKiB / 1024;
        state.counters["peak_memory_ratio"] = game.peakKiB / bare.peakKiB;
    }
}
BENCHMARK(BM_TenSecondsOfAGame)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    self = argv[0];
    if (argc >= 3 && std::string(argv[1]).rfind("--child=", 0) == 0)
        return RunChild(std::string(argv[1]).substr(8), std::stoll(argv[2]), 1, argv);
    const pid_t xvfb = StartXvfb();
    if (xvfb < 0) {
        std::fprintf(stderr, "shell_bench: could not start Xvfb\n");
        return 1;
    }
    const pid_t bus = StartSessionBus();
    if (bus < 0) std::fprintf(stderr, "shell_bench: no session bus of its own; measuring without\n");
    const std::string runtime = MakeRuntimeDir();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Stop(bus);
    Stop(xvfb);
    if (!runtime.empty()) std::filesystem::remove_all(runtime);
    return 0;
}
