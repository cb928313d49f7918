#pragma once
// What the game ships and links, as the credits roll lists it: each with its licence and how the
// game carries it (the shared libraries it loads, or the files it ships). Tools that only make the
// game's files or test it are not listed: the player's copy holds none of them.

#include <vector>

namespace artgen {

struct CreditedWork {
    const char* name;
    std::vector<const char*> licence;    // one line each
    std::vector<const char*> libraries;  // shared libraries the game loads for it (soname prefixes)
    std::vector<const char*> files;      // files the game ships for it, under its assets folder
};

inline const std::vector<CreditedWork>& CreditedWorks() {
    static const std::vector<CreditedWork> works = {
        {"SDL2", {"zlib licence"}, {"libSDL2-2.0.so"}, {}},
        {"SDL_image, SDL_mixer, SDL_ttf",
         {"zlib licence"},
         {"libSDL2_image-2.0.so", "libSDL2_mixer-2.0.so", "libSDL2_ttf-2.0.so"},
         {}},
        {"GNU C and C++ runtime libraries",
         {"GNU LGPL 2.1; GNU GPL 3 with the", "GCC Runtime Library Exception"},
         {"libc.so", "libm.so", "libstdc++.so", "libgcc_s.so"},
         {}},
        {"FreeType font engine",
         {"FreeType License: portions copyright", "The FreeType Project, www.freetype.org"},
         {"libfreetype.so"},
         {}},
        {"HarfBuzz text shaping", {"Old MIT licence"}, {"libharfbuzz.so"}, {}},
        {"libpng and zlib", {"libpng licence, zlib licence"}, {"libpng16.so", "libz.so"}, {}},
        {"libjpeg-turbo", {"IJG licence and BSD 3-Clause"}, {"libjpeg.so"}, {}},
        {"mpg123 MP3 decoder", {"GNU LGPL 2.1"}, {"libmpg123.so"}, {}},
        {"Liberation Sans fonts",
         {"SIL Open Font License 1.1"},
         {},
         {"fonts/LiberationSans-BoldItalic.ttf", "fonts/LiberationSans-Italic.ttf"}},
    };
    return works;
}

}  // namespace artgen
