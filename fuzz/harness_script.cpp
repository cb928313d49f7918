// The harness's script reader: any line is run or refused with a reason, never a crash. After the
// script, what it saved loads to values that save back unchanged.
//
// One game is booted once and plays every input. Commands that would run for minutes of game
// time, or write files at a path from the input, are left out: they are not the reader.

#include <charconv>
#include <ostream>
#include <sstream>

#include "FuzzWorld.h"
#include "Runner.h"
#include "app/Startup.h"

using namespace bm;

namespace {

struct Booted {
    Booted() : hb(Docs(), fuzz::ScratchFolder()), app(hb.Get()) {
        app.Start();
        runner = std::make_unique<sim::Runner>(app, hb, fuzz::ScratchFolder(), out);
    }
    static std::string Docs() { return fuzz::ScratchFolder() + "/docs"; }
    HeadlessBackend hb;
    GameApp app;
    std::ostringstream out;
    std::unique_ptr<sim::Runner> runner;
};

bool LeftOut(const std::string& line) {
    std::istringstream in(line);
    std::string command, number;
    in >> command >> number;
    if (command == "screenshot") return true;
    if (command == "frames" || command == "wait" || command == "swipe") {
        long long n = 0;
        const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), n);
        (void)ptr;
        if (ec == std::errc() && n > 300) return true;
        if (command == "swipe") return line.size() > 40;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Booted game;
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    std::string line, error;
    while (std::getline(script, line)) {
        if (LeftOut(line)) continue;
        if (game.runner->Run(line, error) == sim::Runner::Result::Quit) break;
        game.out.str({});
    }
    game.hb.console.TakeNew();

    // Whatever the script set, the files a save writes load to values that save back unchanged.
    game.app.game().profile.SaveSettings();
    game.app.game().profile.SaveGameData();
    fuzz::MemoryFiles files;
    files.Put(varibles::kSettingsFile, game.hb.files.Read(varibles::kSettingsFile).value_or(""));
    files.Put(varibles::kGameDataFile, game.hb.files.Read(varibles::kGameDataFile).value_or(""));
    fuzz::World first(files);
    first.profile->LoadSavedSettings();
    first.profile->LoadGameData();
    first.profile->SaveSettings();
    first.profile->SaveGameData();
    const std::string settings = files.Get(varibles::kSettingsFile),
                      gameData = files.Get(varibles::kGameDataFile);
    fuzz::World second(files);
    second.profile->LoadSavedSettings();
    second.profile->LoadGameData();
    FUZZ_CHECK(second.profile->SaveGameDataArray() == first.profile->SaveGameDataArray());
    second.profile->SaveSettings();
    second.profile->SaveGameData();
    FUZZ_CHECK(files.Get(varibles::kSettingsFile) == settings);
    FUZZ_CHECK(files.Get(varibles::kGameDataFile) == gameData);
    return 0;
}
