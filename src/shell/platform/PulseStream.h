// A playback stream on the PulseAudio (or PipeWire) sound server through
// the system's libpulse-simple, loaded when the first stream is opened, so
// that a start of the program pays neither for the sound libraries nor for
// the connection.
#pragma once

#include <memory>

#include "WaveClip.h"

struct pa_simple;

class TPulseStream {
public:
    // Loads the library unless it is loaded; false without it. Opening a
    // stream later then costs only the connection.
    static bool LoadLibrary();
    // Connects a stream for clips of `clip`'s format that starts to play as
    // soon as the whole clip is written; null without the library or a
    // server.
    static std::unique_ptr<TPulseStream> Open(const char* application, const TWaveClip& clip);
    ~TPulseStream();

    // Drops what is still playing and plays `clip` from its beginning;
    // false when the server is gone.
    bool Restart(const TWaveClip& clip);

    // The library's functions, resolved once.
    struct Api;

private:
    TPulseStream(const Api& api, pa_simple* stream) : api_(api), stream_(stream) {}
    const Api& api_;
    pa_simple* stream_;
};
