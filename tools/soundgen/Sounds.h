// Every sound the game loads, by file, and the synthesis that makes it.
#pragma once

#include <string>
#include <vector>

#include "Encode.h"
#include "Plan.h"

namespace soundgen {

Clip MakeEffect(const std::string& recipe);
Clip MakeMusic(const std::string& recipe);

}  // namespace soundgen
