// A sound server of the benchmark's own, with a null sink as its default:
// PipeWire with its PulseAudio server (GNOME's default sound) when it is
// installed, otherwise PulseAudio. It runs in the environment's
// XDG_RUNTIME_DIR and session bus, which the children share.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

class TSoundServer {
public:
    TSoundServer();
    ~TSoundServer();
    // Up and answering, with the null sink as the default.
    bool Running() const { return running_; }
    const char* Kind() const { return pipewire_ ? "pipewire-pulse" : "pulseaudio"; }
    // The processes that serve sound (their wake-ups count); the first is
    // the one that drives the sink (pipewire, or pulseaudio).
    const std::vector<pid_t>& Pids() const { return pids_; }
    // The null sink's state as pactl reports it (RUNNING, IDLE, SUSPENDED).
    std::string SinkState() const;
    // Waits until the sink reports `state` or `timeout` passes.
    bool WaitForSinkState(const std::string& state, std::chrono::seconds timeout) const;

private:
    pid_t Spawn(const std::vector<std::string>& argv);
    bool WaitUntilAnswering() const;

    std::vector<pid_t> pids_;
    bool pipewire_ = false;
    bool running_ = false;
};
