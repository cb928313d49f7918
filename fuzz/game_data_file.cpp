// The game data reader: any content loads (mended where it must be), every value it keeps is one
// the game can produce, and a load then a save leaves a file that loads to the same values and
// saves back unchanged.

#include "FuzzWorld.h"

using namespace bm;

namespace {

void CheckInRange(const varibles& p) {
    FUZZ_CHECK(p.GetSelectedLevel() >= 1 && p.GetSelectedLevel() <= 5);
    FUZZ_CHECK(p.GetHighestLevelUnlocked() >= 1 && p.GetHighestLevelUnlocked() <= 5);
    FUZZ_CHECK(p.GetPlayerScoreMod() >= 10 && p.GetPlayerScoreMod() <= 100);
    FUZZ_CHECK(p.GetPlayerCash() >= 0 && p.GetPlayerCash() <= varibles::kCashCap);
    FUZZ_CHECK(p.GetPlayerHighScore() >= 0 && p.GetPlayerHighScore() <= varibles::kCashCap);
    FUZZ_CHECK(p.GetSelectedWeapon() >= 1 && p.GetSelectedWeapon() <= 7);
    FUZZ_CHECK(p.GetWeaponsLevelArray(p.GetSelectedWeapon()) > 0);
    for (int w = 1; w <= 7; ++w)
        FUZZ_CHECK(p.GetWeaponsLevelArray(w) >= 0 && p.GetWeaponsLevelArray(w) <= 99);
    for (int s = 1; s <= 6; ++s) {
        FUZZ_CHECK(p.GetDailySniperAwardArray(s) == 0 || p.GetDailySniperAwardArray(s) == 1);
        FUZZ_CHECK(p.GetDailyScoreArray(s) >= 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::MemoryFiles files;
    files.Put(varibles::kGameDataFile, std::string(reinterpret_cast<const char*>(data), size));
    fuzz::World first(files);
    first.profile->LoadGameData();
    CheckInRange(*first.profile);
    first.profile->SaveGameData();
    const std::string saved = files.Get(varibles::kGameDataFile);
    const std::string damaged = files.Get(std::string(varibles::kGameDataFile) + ".damaged");

    fuzz::World second(files);
    second.profile->LoadGameData();
    FUZZ_CHECK(second.profile->SaveGameDataArray() == first.profile->SaveGameDataArray());
    second.profile->SaveGameData();
    FUZZ_CHECK(files.Get(varibles::kGameDataFile) == saved);
    // A file the game wrote needs no repair: the second load kept no copy.
    FUZZ_CHECK(files.Get(std::string(varibles::kGameDataFile) + ".damaged") == damaged);
    return 0;
}
