/*
 * Carries out script lines against the running game: a line is split into words, the first picks
 * the command, and the rest are checked before the game is touched. The commands frames, wait, tap
 * and swipe move the game on through Tick, which also keeps the device's date in step with its
 * clock; the others run no tick themselves. A failed command returns Bad with the reason in error,
 * and the caller decides what to do next.
 */
#include "Runner.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <optional>
#include <sstream>
#include <vector>

#include "Dump.h"
#include "Options.h"
#include "ProfileView.h"
#include "app/Startup.h"
#include "platform/Runtime.h"
#include "platform/headless/Headless.h"
#include "profile/varibles.h"
#include "world/SceneNames.h"

namespace bm::sim {

namespace {

// The longest stretch one command may run: ten hours of play at 30 ticks a second. Far beyond any
// script, and it keeps a slip such as `wait 1e23` from running for ever.
constexpr long long kMaxTicks = 10LL * 60 * 60 * 30;
// The same ten hours for `wait`, 36,000,000 ms. Exactly that much is still accepted.
constexpr double kMaxWaitMs = 10.0 * 60 * 60 * 1000;

// Splits on any run of white space, so indentation is ignored. Quotes mean nothing here: a file
// name or value with a space in it counts as two arguments.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

// The whole word must be a number: "3x" and "1.5" give nothing, and so does a value past long
// long. from_chars takes no plus sign, so "+5" fails too.
std::optional<long long> Whole(const std::string& text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// from_chars reads "nan" and "inf" as numbers, hence the finite test. NaN would otherwise pass the
// range checks of the commands, since comparing it with either limit is false.
std::optional<float> Real(const std::string& text) {
    float value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<TouchPhase> Phase(const std::string& text) {
    if (text == "began") return TouchPhase::Began;
    if (text == "moved") return TouchPhase::Moved;
    if (text == "ended") return TouchPhase::Ended;
    if (text == "cancelled") return TouchPhase::Cancelled;
    return std::nullopt;
}

// Reads every argument of a command as a point coordinate.
bool Points(const std::vector<std::string>& words, size_t first, size_t count, std::vector<float>& out,
            std::string& error) {
    // The words are indexed without a bounds check, so the caller must have checked the argument
    // count first. On failure out may hold the coordinates before the bad one.
    out.clear();
    for (size_t i = first; i < first + count; ++i) {
        const auto value = Real(words[i]);
        if (!value) {
            error = "not a number: '" + words[i] + "'";
            return false;
        }
        out.push_back(*value);
    }
    return true;
}

}  // namespace

// wallDay_ is read from the clock as it stands now, so set the wall clock before building the
// Runner; otherwise the first Tick takes the difference for a new day. app, backend and out are
// kept as references and must outlive it.
Runner::Runner(GameApp& app, HeadlessBackend& backend, std::string assetsDir, std::ostream& out)
    : app_(app),
      backend_(backend),
      out_(out),
      screenshots_(std::move(assetsDir)),
      wallDay_(DayOf(backend.device.WallSeconds())) {}

// The day is compared after the runtime's tick, so game code run by that tick still sees the old
// date and the next tick sees the new one. Testing for a different day, not the next one, also
// covers a clock that jumps.
void Runner::Tick() {
    app_.rt().Tick();
    const int64_t day = DayOf(backend_.device.WallSeconds());
    if (day != wallDay_) {
        wallDay_ = day;
        backend_.device.SetToday(DateOf(backend_.device.WallSeconds()));
    }
}

Runner::Result Runner::Run(const std::string& line, std::string& error) {
    const std::vector<std::string> words = Words(line);
    // Each word has at least one character, so words[0][0] exists once the list is known not to be
    // empty. A # marks a comment only at the start of the first word.
    if (words.empty() || words[0][0] == '#') return Result::Ok;

    Runtime& rt = app_.rt();
    const std::string& command = words[0];
    const size_t args = words.size() - 1;
    // The count must match exactly, so a surplus argument is an error too and not silently
    // dropped.
    auto wantArgs = [&](size_t count, const char* usage) {
        if (args == count) return true;
        error = std::string("usage: ") + usage;
        return false;
    };

    if (command == "frames") {
        if (!wantArgs(1, "frames N")) return Result::Bad;
        const auto count = Whole(words[1]);
        if (!count || *count < 0 || *count > kMaxTicks) {
            error =
                "frames wants a whole number 0.." + std::to_string(kMaxTicks) + ", got '" + words[1] + "'";
            return Result::Bad;
        }
        for (long long i = 0; i < *count; ++i) Tick();
        return Result::Ok;
    }
    if (command == "wait") {
        if (!wantArgs(1, "wait MS")) return Result::Bad;
        const auto ms = Real(words[1]);
        if (!ms || *ms < 0 || *ms > kMaxWaitMs) {
            error = "wait wants milliseconds 0.." + std::to_string(static_cast<long long>(kMaxWaitMs)) +
                    ", got '" + words[1] + "'";
            return Result::Bad;
        }
        // Time is the game's clock, not real time, and moves in whole ticks, so a wait can
        // overrun. At about 33 ms a tick, `wait 50` runs two ticks; `wait 0` runs none.
        const int64_t start = rt.NowMs();
        while (static_cast<double>(rt.NowMs() - start) < *ms) Tick();
        return Result::Ok;
    }
    if (command == "touch") {
        if (!wantArgs(3, "touch began|moved|ended|cancelled X Y")) return Result::Bad;
        const auto phase = Phase(words[1]);
        if (!phase) {
            error = "unknown touch phase '" + words[1] + "' (began, moved, ended, cancelled)";
            return Result::Bad;
        }
        std::vector<float> p;
        if (!Points(words, 2, 2, p, error)) return Result::Bad;
        // No tick follows, so a script holds a finger down by putting frames or wait between began
        // and ended.
        rt.HandleTouch(*phase, p[0], p[1]);
        return Result::Ok;
    }
    if (command == "tap") {
        if (!wantArgs(2, "tap X Y")) return Result::Bad;
        std::vector<float> p;
        if (!Points(words, 1, 2, p, error)) return Result::Bad;
        rt.HandleTouch(TouchPhase::Began, p[0], p[1]);
        // This tick lets the game run once with the finger down before it lifts. None runs after
        // the release.
        Tick();
        rt.HandleTouch(TouchPhase::Ended, p[0], p[1]);
        return Result::Ok;
    }
    if (command == "swipe") {
        if (!wantArgs(5, "swipe X1 Y1 X2 Y2 N")) return Result::Bad;
        std::vector<float> p;
        if (!Points(words, 1, 4, p, error)) return Result::Bad;
        const auto steps = Whole(words[5]);
        // At least one step is needed, as the loop divides by the count.
        if (!steps || *steps < 1 || *steps > kMaxTicks) {
            error = "swipe wants N 1.." + std::to_string(kMaxTicks) + " moved events, got '" + words[5] + "'";
            return Result::Bad;
        }
        rt.HandleTouch(TouchPhase::Began, p[0], p[1]);
        for (long long i = 1; i <= *steps; ++i) {
            // Starts at 1 because Began already covers the first point. With N = 4 and X from 100
            // to 200, the moves go to 125, 150, 175 and 200, one tick apart.
            const float t = static_cast<float>(i) / static_cast<float>(*steps);
            rt.HandleTouch(TouchPhase::Moved, p[0] + (p[2] - p[0]) * t, p[1] + (p[3] - p[1]) * t);
            Tick();
        }
        rt.HandleTouch(TouchPhase::Ended, p[2], p[3]);
        return Result::Ok;
    }
    if (command == "shake") {
        if (!wantArgs(0, "shake")) return Result::Bad;
        rt.HandleShake();
        return Result::Ok;
    }
    if (command == "alert") {
        if (!wantArgs(1, "alert N")) return Result::Bad;
        const auto button = Whole(words[1]);
        const AlertState* open = rt.CurrentAlert();
        if (!open) {
            error = "no alert is open";
            return Result::Bad;
        }
        // Buttons count from 1, so 0 is refused as well as a number past the last one.
        if (!button || *button < 1 || *button > static_cast<long long>(open->buttons.size())) {
            error = "the alert has buttons 1.." + std::to_string(open->buttons.size()) + ", got '" +
                    words[1] + "'";
            return Result::Bad;
        }
        rt.AnswerAlert(static_cast<int>(*button));
        return Result::Ok;
    }
    if (command == "screenshot") {
        if (!wantArgs(1, "screenshot FILE")) return Result::Bad;
        if (!screenshots_.Write(rt, words[1], error)) return Result::Bad;
        return Result::Ok;
    }
    if (command == "set") {
        if (args != 2 && args != 3) {
            error = "usage: set NAME VALUE, or set NAME INDEX VALUE";
            return Result::Bad;
        }
        std::optional<int> index;
        if (args == 3) {
            const auto value = Whole(words[2]);
            // An index past int would wrap round onto a real entry (4294967297 onto 1).
            if (!value || *value < INT_MIN || *value > INT_MAX) {
                error = "set wants a whole-number index in range, got '" + words[2] + "'";
                return Result::Bad;
            }
            index = static_cast<int>(*value);
        }
        std::string why;
        // The value is the last word in both forms, with or without an index. An empty why means
        // the name, index or text was bad, so the message falls back to a general reason.
        if (!SetProfileByName(app_.game().profile, words[1], index, words.back(), why)) {
            error = "cannot set " + words[1] + (index ? " " + words[2] : std::string()) + " to '" +
                    words.back() + "' (" + (why.empty() ? "unknown name, bad index or bad value" : why) + ")";
            return Result::Bad;
        }
        return Result::Ok;
    }
    if (command == "save") {
        if (!wantArgs(0, "save")) return Result::Bad;
        app_.game().profile.SaveSettings();
        app_.game().profile.SaveGameData();
        return Result::Ok;
    }
    if (command == "goto") {
        if (!wantArgs(1, "goto SCENE")) return Result::Bad;
        const auto target = SceneName::Named(words[1]);
        // The name must be known and the runtime must also have that scene.
        if (!target || !rt.HasScene(*target)) {
            error = "no scene named '" + words[1] + "'";
            return Result::Bad;
        }
        rt.GotoScene(*target, Transition::None);
        return Result::Ok;
    }
    if (command == "dump") {
        if (!wantArgs(0, "dump")) return Result::Bad;
        // An indent of -1 keeps the JSON on one line, so one dump is one line of output. Bytes
        // that are not valid UTF-8, which a script can put into the profile through `set`, are
        // replaced; the library's default handler would throw.
        out_ << Dump(app_, backend_).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        out_.flush();
        return Result::Ok;
    }
    if (command == "quit") {
        if (!wantArgs(0, "quit")) return Result::Bad;
        return Result::Quit;
    }
    error = "unknown command '" + command + "'";
    return Result::Bad;
}

}  // namespace bm::sim
