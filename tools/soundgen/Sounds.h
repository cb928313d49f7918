// Every sound the game loads, by file, and the synthesis that makes it.
#pragma once

#include <string>
#include <vector>

#include "Encode.h"

namespace soundgen {

struct SoundFile {
    std::string path;    // relative to the assets folder, as the game asks for it
    std::string recipe;  // which synthesis makes it
    bool music = false;
};

const std::vector<SoundFile>& AllSounds();

Clip MakeEffect(const std::string& recipe);
Clip MakeMusic(const std::string& recipe);

}  // namespace soundgen
