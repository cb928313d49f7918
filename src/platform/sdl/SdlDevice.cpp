/*
 * Serves the clock, the screen saver and quit requests through the C library and SDL, and writes
 * log lines to standard error.
 */
#include "platform/sdl/SdlDevice.h"

#include <SDL.h>

#include <cstdio>
#include <ctime>

namespace bm {

LocalDate SdlDevice::Today() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0: 126 and 0 mean January 2026.
    return LocalDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

int64_t SdlDevice::WallSeconds() const { return static_cast<int64_t>(std::time(nullptr)); }

void SdlDevice::SetIdleTimerEnabled(bool enabled) {
    idleTimerEnabled_ = enabled;
    // Before video is up there is no screen saver to set, so only the wish is stored.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (enabled) {
        SDL_EnableScreenSaver();
    } else {
        SDL_DisableScreenSaver();
    }
}

void SdlDevice::RequestQuit() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

void SdlConsole::Log(std::string_view line) {
    // Written by length, since a string_view need not end in a null character.
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

}  // namespace bm
