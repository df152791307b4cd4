#include "QuietAudioBackEnd.h"

#include <dlfcn.h>

namespace {

// ALSA's snd_lib_error_handler_t.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

void dropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void silenceAudioBackEndMessages() {
    // Never closed: SDL keeps the same library loaded, and the handler must stay set in it.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;  // no ALSA, nothing to say
    auto* setHandler =
        reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler) (void)setHandler(dropAlsaMessage);
}
