// The manifest and the sizes it leaves to the art. Buttons, icons and previews get sizes that fit
// the screens that show them at their natural size.
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "Artgen.h"
#include "battle/enemies/RigData.h"
#include "profile/Items.h"

namespace artgen {
namespace {

// Sizes keyed by the full path, folder included. The table is built on the first call and kept for
// the whole run, so the returned reference stays valid. A key assigned twice would keep the later
// size.
const std::map<std::string, std::pair<double, double>, std::less<>>& Chosen() {
    static const std::map<std::string, std::pair<double, double>, std::less<>> sizes = [] {
        std::map<std::string, std::pair<double, double>, std::less<>> m;
        // Gives a button's plain and pressed pictures one size, so that swapping them does not
        // change its extent.
        auto both = [&m](const std::string& base, double w, double h) {
            m[base + ".png"] = {w, h};
            m[base + "Pressed.png"] = {w, h};
        };
        // Battle HUD and its screens.
        for (const char* icon :
             {"HUDGraphics/HUDAmmoIcon.png", "HUDGraphics/HUDFuelIcon.png", "HUDGraphics/HUDStaminaIcon.png"})
            m[icon] = {22, 22};
        both("HUDGraphics/Options", 150, 44);
        both("HUDGraphics/Quit", 150, 44);
        both("HUDGraphics/Replay", 150, 44);
        both("HUDGraphics/Resume", 150, 44);
        both("HUDGraphics/PauseButton", 40, 40);
        // This button and the next get no pressed entry, so a pressed picture of either would need
        // its size stated in the manifest.
        m["HUDGraphics/ShowItemsButton.png"] = {46, 46};
        m["HUDGraphics/continue.png"] = {140, 44};
        // Main menu and shared buttons.
        both("Interface/BackButtonLarge2", 96, 40);
        both("Interface/BuyButton", 120, 40);
        both("Interface/UpgradeButton", 120, 40);
        both("Interface/CampaignButton", 106, 44);
        both("Interface/ShopButton", 106, 44);
        both("Interface/OptionsButton", 106, 44);
        both("Interface/CreditsButton", 106, 44);
        m["Interface/GameServiceLogo.png"] = {48, 48};
        // Level selection: the preview is wider than its window so that it can pan 256 points.
        for (int i = 1; i <= 5; ++i)
            m["LevelSelectGraphics/Level" + std::to_string(i) + "Preview.png"] = {720, 200};
        // Kept out of the loop above because it lies in another folder and the lookup compares
        // whole paths.
        m["Interface/Level6Preview.png"] = {720, 200};
        for (int i = 1; i <= 4; ++i) {
            both("LevelSelectGraphics/DifficultyButton" + std::to_string(i), 70, 36);
            // Difficulty 1 has no disabled picture; only 2, 3 and 4 get an entry.
            if (i > 1)
                m["LevelSelectGraphics/DisabledDifficultyButton" + std::to_string(i) + ".png"] = {70, 36};
        }
        both("LevelSelectGraphics/EnterArea", 140, 44);
        both("LevelSelectGraphics/PlayButton", 120, 44);
        for (int i = 1; i <= 3; ++i) {
            m["LevelSelectGraphics/Merit" + std::to_string(i) + "Box.png"] = {40, 40};
            m["LevelSelectGraphics/Merit" + std::to_string(i) + "BoxEarned.png"] = {40, 40};
        }
        for (int i = 1; i <= 5; ++i) {
            for (const char* f : {"a", "b", "c"})
                m["LevelSelectGraphics/Preview" + std::to_string(i) + f + ".png"] = {80, 60};
        }
        // Options toggles.
        m["Options/OnBubble.png"] = {100, 44};
        m["Options/OnBubblePressed.png"] = {100, 44};
        m["Options/OffBubble.png"] = {100, 44};
        m["Options/OffBubblePressed.png"] = {100, 44};
        m["ParticleMask.png"] = {100, 100};
        // Battle setup.
        both("SetupGraphics/Arrow", 36, 44);
        both("SetupGraphics/Button", 70, 30);
        for (const bm::ItemRow& item : bm::kItems)
            if (item.IsWeapon()) m["SetupGraphics/" + std::string(item.art) + "Preview.png"] = {160, 70};
        // Shop.
        for (const bm::ItemRow& item : bm::kItems) {
            // These three names must be put together just as PaintShop does it, or a picture would
            // have a size and no painter, or the reverse. The setup loop above lists weapons only,
            // while this one takes every row.
            m["ShopGraphics/" + std::string(item.art) + "Preview.png"] = {150, 100};
            m["ShopGraphics/" + std::string(item.description) + ".png"] = {210, 84};
            both("ShopGraphics/Shop" + std::string(item.name) + "IconButton", 60, 60);
        }
        both("ShopGraphics/CancelText", 110, 36);
        both("ShopGraphics/ConfirmText", 110, 36);
        // Fill bars are shown at 30 % of their height, so they are drawn tall.
        for (const char* b : {"ShopAmmoUsageBar", "ShopDamageBar", "ShopFuelUsageBar", "ShopStaminaUsageBar"})
            m[std::string("ShopGraphics/") + b + ".png"] = {92, 50};
        return m;
    }();
    return sizes;
}

// Returns true only for a number above zero. The output may have been written even when the result
// is false, so a caller must not use it then.
bool ParseSize(const std::string& s, double& out) {
    if (s.empty()) return false;
    std::istringstream in(s);
    in >> out;
    return !in.fail() && out > 0;
}

// Searches each kind, part and frame for an exact file name and returns the first match. The
// crowbar stands outside those tables and is checked last. An empty result means that the path is
// not in the rig data.
std::optional<std::pair<double, double>> RigSize(const std::string& path) {
    for (const bm::rig::KindRig& kind : bm::rig::Kinds()) {
        for (const auto& part : kind.frames) {
            for (int f = 0; f < kind.frameCount; ++f) {
                if (part[f].file == path) return std::pair<double, double>{part[f].width, part[f].height};
            }
        }
    }
    if (path == bm::rig::kCrowbar.file)
        return std::pair<double, double>{bm::rig::kCrowbar.width, bm::rig::kCrowbar.height};
    return std::nullopt;
}

}  // namespace

// The rig comes first, so an entry in the chosen table can't override the size of an enemy part.
// Empty when neither source knows the path.
std::optional<std::pair<double, double>> ChosenSize(const std::string& path) {
    if (auto rig = RigSize(path)) return rig;
    auto it = Chosen().find(path);
    if (it == Chosen().end()) return std::nullopt;
    return it->second;
}

// Scales before rounding, so fractions count: 40.25 at scale 2 is 80.5 and gives 81, where
// rounding first would give 80. Halves round away from zero.
int Pixels(double logical, int scale) { return static_cast<int>(std::lround(logical * scale)); }

// Reads tab-separated rows of path, kind, width, height and note, and appends the image rows in
// file order. The first bad row ends the read with false and a message; entries added before it
// stay in the vector, which is not cleared at the start either.
bool ReadManifest(const std::string& file, std::vector<Entry>& images, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read manifest " + file;
        return false;
    }
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        // Counted before any row is skipped, so the number in an error message matches the line in
        // the file.
        ++lineNo;
        if (lineNo == 1 || line.empty()) continue;  // header
        std::vector<std::string> cols;
        std::istringstream row(line);
        std::string col;
        while (std::getline(row, col, '\t')) cols.push_back(col);
        while (cols.size() < 5) cols.emplace_back();
        // Short rows were padded to five columns above, so indexes up to 4 are valid even for a
        // row with only a path, which is skipped here.
        if (cols[1] != "image") continue;
        Entry e;
        e.path = cols[0];
        e.note = cols[4];
        // Both numbers must be good. With a width of 40 and a blank height the size counts as not
        // given, and both values are replaced below.
        const bool given = ParseSize(cols[2], e.width) && ParseSize(cols[3], e.height);
        if (auto rig = RigSize(e.path)) {
            // The rig table is the authority for enemy parts; a stated size must agree with it.
            if (given && (std::abs(e.width - rig->first) > 0.01 || std::abs(e.height - rig->second) > 0.01)) {
                error = file + ":" + std::to_string(lineNo) + ": " + e.path + " disagrees with the rig table";
                return false;
            }
            // Taken from the rig even when the manifest states a size, so a difference within the
            // 0.01 tolerance does not get into the entry.
            e.width = rig->first;
            e.height = rig->second;
        } else if (!given) {
            // The rig lookup has already failed for this path, so what counts here is the chosen
            // table. An image found in neither stops the whole read.
            auto chosen = ChosenSize(e.path);
            if (!chosen) {
                error = file + ":" + std::to_string(lineNo) + ": no size for " + e.path;
                return false;
            }
            e.width = chosen->first;
            e.height = chosen->second;
        }
        images.push_back(std::move(e));
    }
    // A manifest without image rows also succeeds and adds nothing.
    return true;
}

}  // namespace artgen
