#include "PulseStream.h"

#include <dlfcn.h>
#include <pulse/simple.h>

#include <cstdint>

namespace {

const char kLibrary[] = "libpulse-simple.so.0";
// The server's own choice for a buffer attribute.
constexpr uint32_t kServerDefault = UINT32_MAX;

}  // namespace

// The header declares the functions; their addresses come from the library
// loaded at run time, which the program is not linked against.
struct TPulseStream::Api {
    decltype(&pa_simple_new) New = nullptr;
    decltype(&pa_simple_write) Write = nullptr;
    decltype(&pa_simple_flush) Flush = nullptr;
    decltype(&pa_simple_free) Free = nullptr;
};

namespace {

template <typename F>
bool Resolve(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}

// Loaded once and kept: the library cannot be unloaded safely while its
// threads may still run.
const TPulseStream::Api* LoadApi() {
    static const TPulseStream::Api* const api = []() -> const TPulseStream::Api* {
        void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
        static TPulseStream::Api loaded;
        if (!library || !Resolve(library, "pa_simple_new", loaded.New) ||
            !Resolve(library, "pa_simple_write", loaded.Write) ||
            !Resolve(library, "pa_simple_flush", loaded.Flush) || !Resolve(library, "pa_simple_free", loaded.Free))
            return nullptr;
        return &loaded;
    }();
    return api;
}

}  // namespace

bool TPulseStream::LoadLibrary() { return LoadApi() != nullptr; }

std::unique_ptr<TPulseStream> TPulseStream::Open(const char* application, const TWaveClip& clip) {
    const Api* api = LoadApi();
    if (!api || !clip.IsValid()) return nullptr;
    const pa_sample_spec spec{clip.BitsPerSample == 8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE, clip.SampleRate,
                              static_cast<uint8_t>(clip.Channels)};
    // Playback starts once a whole clip is in. A stream that has played out
    // still holds the sink awake; it is closed while no game runs.
    const auto clipBytes = static_cast<uint32_t>(clip.Samples.size());
    const pa_buffer_attr buffer{kServerDefault, clipBytes, clipBytes, kServerDefault, kServerDefault};
    int error = 0;
    pa_simple* stream =
        api->New(nullptr, application, PA_STREAM_PLAYBACK, nullptr, application, &spec, nullptr, &buffer, &error);
    if (!stream) return nullptr;
    return std::unique_ptr<TPulseStream>(new TPulseStream(*api, stream));
}

TPulseStream::~TPulseStream() { api_.Free(stream_); }

bool TPulseStream::Restart(const TWaveClip& clip) {
    int error = 0;
    return api_.Flush(stream_, &error) == 0 &&
           api_.Write(stream_, clip.Samples.constData(), static_cast<size_t>(clip.Samples.size()), &error) == 0;
}
