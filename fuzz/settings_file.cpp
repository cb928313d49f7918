// The settings file reader: any content loads, and what a load then a save leaves loads again to
// the same switches and words, and saves again to the same file.

#include "FuzzWorld.h"

using namespace bm;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::MemoryFiles files;
    files.Put(varibles::kSettingsFile, std::string(reinterpret_cast<const char*>(data), size));
    fuzz::World first(files);
    first.profile->LoadSavedSettings();
    first.profile->SaveSettings();
    const std::string saved = files.Get(varibles::kSettingsFile);

    fuzz::World second(files);
    second.profile->LoadSavedSettings();
    FUZZ_CHECK(second.profile->SaveSettingsInformationArray() ==
               first.profile->SaveSettingsInformationArray());
    FUZZ_CHECK(second.profile->GetMusicOn() == first.profile->GetMusicOn());
    FUZZ_CHECK(second.profile->GetSoundOn() == first.profile->GetSoundOn());
    FUZZ_CHECK(second.profile->GetBloodOn() == first.profile->GetBloodOn());
    FUZZ_CHECK(second.profile->GetVibrationOn() == first.profile->GetVibrationOn());
    second.profile->SaveSettings();
    FUZZ_CHECK(files.Get(varibles::kSettingsFile) == saved);
    return 0;
}
