/*
 * Starts a sound server as child processes and gives it a null sink as default: the PipeWire trio
 * when all three programs are found, otherwise PulseAudio alone. The constructor spawns the
 * servers, polls `pactl info` until one answers, then loads and selects the sink, and `running_`
 * records whether every step succeeded. Each spawned pid is kept in start order, and the
 * destructor stops them in reverse.
 */
#include "SoundServer.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

#include "BenchSession.h"

namespace {

const char kSink[] = "wakeup_bench";
constexpr std::chrono::milliseconds kPoll(100);
// With kPoll, each wait below gives up after about ten seconds (100 tries of 100 ms).
constexpr int kAnswerTries = 100;

bool Installed(const char* program) {
    const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// Returns quietly on time-out too; the later `pactl info` polling is what decides success.
void WaitForFile(const std::string& path) {
    for (int tries = 0; tries < kAnswerTries && access(path.c_str(), F_OK) != 0; ++tries)
        std::this_thread::sleep_for(kPoll);
}

bool Quietly(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

}  // namespace

TSoundServer::TSoundServer() {
    pipewire_ = Installed("pipewire") && Installed("wireplumber") && Installed("pipewire-pulse");
    if (pipewire_) {
        // The session manager and the PulseAudio server connect to PipeWire's
        // socket once it is there.
        Spawn({"pipewire"});
        WaitForFile(std::string(std::getenv("XDG_RUNTIME_DIR")) + "/pipewire-0");
        Spawn({"wireplumber"});
        Spawn({"pipewire-pulse"});
    } else {
        Spawn({"pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "-n", "--load=module-native-protocol-unix",
               "--load=module-suspend-on-idle"});
    }
    // Short-circuits: the sink is loaded only once the server answers, and set as default only
    // once loaded.
    running_ = WaitUntilAnswering() &&
               Quietly(std::string("pactl load-module module-null-sink sink_name=") + kSink) &&
               Quietly(std::string("pactl set-default-sink ") + kSink);
}

TSoundServer::~TSoundServer() {
    for (auto pid = pids_.rbegin(); pid != pids_.rend(); ++pid) Stop(*pid);
}

pid_t TSoundServer::Spawn(const std::vector<std::string>& argv) {
    const pid_t pid = fork();
    if (pid == 0) {
        // The child's stdout and stderr go to /dev/null so the servers' chatter stays out of the
        // benchmark's output.
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        std::vector<char*> raw;
        for (const std::string& arg : argv) raw.push_back(const_cast<char*>(arg.c_str()));
        raw.push_back(nullptr);
        execvp(raw[0], raw.data());
        _exit(127);
    }
    if (pid > 0) pids_.push_back(pid);
    return pid;
}

bool TSoundServer::WaitUntilAnswering() const {
    for (int tries = 0; tries < kAnswerTries; ++tries) {
        if (Quietly("pactl info")) return true;
        std::this_thread::sleep_for(kPoll);
    }
    return false;
}

std::string TSoundServer::SinkState() const {
    FILE* list = popen("pactl list sinks short 2>/dev/null", "r");
    if (!list) return "unknown";
    std::string state = "none";
    char line[512];
    while (std::fgets(line, sizeof line, list)) {
        char name[128], found[32];
        // Reads the second whitespace-separated field as the name and the seventh as the state; a
        // later matching line overwrites an earlier one.
        if (std::sscanf(line, "%*s %127s %*s %*s %*s %*s %31s", name, found) == 2 && name == std::string(kSink))
            state = found;
    }
    pclose(list);
    return state;
}

bool TSoundServer::WaitForSinkState(const std::string& state, std::chrono::seconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (SinkState() != state) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kPoll);
    }
    return true;
}
