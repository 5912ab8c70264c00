// A desktop whose tray the test decides: the watch reports `host` when it
// starts, or nothing until Appear.
#pragma once

#include <functional>
#include <memory>

#include "TrayHost.h"

class TFakeTrayWatch : public TTrayWatch {
public:
    explicit TFakeTrayWatch(TTrayHost host) : host_(host) {}
    void Start() override {
        started_ = true;
        Report();
    }
    // A tray starts on the desktop.
    void Appear(TTrayHost host) {
        host_ = host;
        if (started_) Report();
    }

private:
    void Report() {
        if (host_ != TTrayHost::None) emit Found(host_);
    }
    TTrayHost host_;
    bool started_ = false;
};

using TTrayWatchFactory = std::function<std::unique_ptr<TTrayWatch>()>;

// A factory for TGameOptions::TrayWatch; `made`, when given, points to
// the watch it made until that is gone.
inline TTrayWatchFactory FakeTrayWatch(TTrayHost host, TFakeTrayWatch** made = nullptr) {
    return [host, made] {
        auto watch = std::make_unique<TFakeTrayWatch>(host);
        if (made) *made = watch.get();
        return std::unique_ptr<TTrayWatch>(std::move(watch));
    };
}
