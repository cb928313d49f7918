// brackenmaw-sim: boots the whole game on the headless backend and plays a script, one command a
// line, from a file or standard input. Standard output carries only the dump lines; the console and
// every complaint go to standard error. A bad line ends the run with status 2.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "Options.h"
#include "Runner.h"
#include "app/Startup.h"
#include "platform/Runtime.h"
#include "platform/headless/Headless.h"

namespace {

constexpr int kBadUse = 2;
constexpr int kMissingImage = 3;

// With BM_SIM_STRICT set (the end-to-end tests set it), an image the game asks for and cannot find
// ends the run: a missing file would otherwise pass as a grey placeholder.
bool StrictImages() {
    const char* strict = std::getenv("BM_SIM_STRICT");
    return strict && *strict && std::string(strict) != "0";
}

void Usage() {
    std::cerr << "usage: brackenmaw-sim [--docs DIR] [--date YYYY-MM-DD] [--time HH:MM:SS] [--assets DIR] "
                 "[SCRIPT]\n"
                 "  reads commands from SCRIPT, or from standard input when none is given\n";
}

// A new empty folder under the system's temporary folder; empty on failure.
std::string NewTempFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/brackenmaw-sim-XXXXXX";
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace bm;
    std::string error;
    auto options = sim::ParseOptions(argc, argv, BM_ASSETS_DIR, error);
    if (!options) {
        std::cerr << "brackenmaw-sim: " << error << '\n';
        Usage();
        return kBadUse;
    }
    if (options->docs.empty()) {
        options->docs = NewTempFolder();
        if (options->docs.empty()) {
            std::cerr << "brackenmaw-sim: cannot make a temporary documents folder\n";
            return 1;
        }
        std::cerr << "brackenmaw-sim: documents folder " << options->docs << '\n';
    }

    std::ifstream file;
    if (!options->script.empty()) {
        file.open(options->script);
        if (!file) {
            std::cerr << "brackenmaw-sim: cannot read " << options->script << '\n';
            return kBadUse;
        }
    }
    std::istream& in = options->script.empty() ? std::cin : file;

    HeadlessBackend backend(options->docs, options->assets);
    backend.device.SetToday(options->date);
    backend.device.SetWallSeconds(
        sim::WallSecondsOf(options->date, options->hour, options->minute, options->second));
    backend.console.SetEcho(true);
    // From the very start: an image missing at start-up counts too.
    std::string missing;
    backend.console.SetListener([&missing](std::string_view logged) {
        if (missing.empty() && logged.starts_with("Missing image")) missing = logged;
    });

    GameApp app(backend.Get());
    app.Start();
    if (app.Blocked()) {
        std::cerr << "brackenmaw-sim: " << app.BlockedBy() << "; nothing read or written, quitting\n";
        return 0;
    }

    sim::Runner runner(app, backend, options->assets, std::cout);
    const bool strict = StrictImages();
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const auto result = runner.Run(line, error);
        if (strict) {
            if (!missing.empty()) {
                std::cerr << "brackenmaw-sim: line " << number << ": " << missing << '\n';
                return kMissingImage;
            }
        }
        switch (result) {
            case sim::Runner::Result::Ok:
                break;
            case sim::Runner::Result::Quit:
                return 0;
            case sim::Runner::Result::Bad:
                std::cerr << "brackenmaw-sim: line " << number << ": " << error << '\n';
                return kBadUse;
        }
    }
    return 0;
}
