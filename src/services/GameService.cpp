#include "services/GameService.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <string_view>
#include <unordered_set>

#include "platform/Runtime.h"
#include "widgets/ui.h"

namespace bm {

namespace {

constexpr int kRowsPerPage = 8;
constexpr float kRowPitch = 29;
constexpr float kCloseX = 60, kCloseY = 26;
constexpr const char* kBold = "Helvetica-BoldOblique";
constexpr const char* kPlain = "Helvetica-Oblique";

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

bool AllOf(const std::string& s, size_t length, bool digitsOnly) {
    if (s.size() != length) return false;
    return std::all_of(s.begin(), s.end(), [digitsOnly](unsigned char c) {
        return digitsOnly ? std::isdigit(c) != 0 : std::isalnum(c) != 0;
    });
}

/// Text drawn at twice its point size and shown at half scale, left-aligned at (x, y).
TextRef Label(Runtime& rt, Group* parent, const std::string& text, const char* face, float size, float x,
              float y, float anchorX = 0) {
    TextRef t = ui::NewLabel(rt, parent, text, face, size);
    t->anchorX = anchorX;
    t->SetPosition(x, y);
    return t;
}

/// An object that acts on release inside it; the touch is captured so the finger can slide off.
void MakeTappable(Runtime& rt, DisplayObject& target, std::function<void()> action) {
    target.touchListener = [&rt, &target, action = std::move(action)](const TouchEvent& e) {
        if (e.phase == TouchPhase::Began) {
            rt.SetFocus(&target);
        } else if (rt.Focus() != &target) {
            return false;  // a touch that began elsewhere is not ours
        } else if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled) {
            rt.SetFocus(nullptr);
            if (e.phase == TouchPhase::Ended && target.ScreenBounds().Contains(e.x, e.y)) action();
        }
        return true;
    };
}

/// A page button in the menus' plate style: a rust rim round a steel face, bevelled, with its label;
/// the whole plate takes the press.
void PageButton(Runtime& rt, Group* parent, const std::string& label, float cx, float cy,
                std::function<void()> action) {
    constexpr float kHalfWidth = 32, kHeight = 22;
    LineRef rim = rt.NewLine(parent, cx - kHalfWidth, cy, cx + kHalfWidth, cy, kHeight);
    rim->color = {0.66f, 0.31f, 0.12f};
    LineRef face = rt.NewLine(parent, cx - kHalfWidth + 2, cy, cx + kHalfWidth - 2, cy, kHeight - 4);
    face->color = {0.2f, 0.22f, 0.25f};
    LineRef shine = rt.NewLine(parent, cx - kHalfWidth + 3, cy - kHeight / 2 + 3.5f, cx + kHalfWidth - 3,
                               cy - kHeight / 2 + 3.5f, 3);
    shine->color = {0.36f, 0.39f, 0.44f};
    TextRef text = Label(rt, parent, label, kBold, 11, cx, cy, 0.5f);
    text->color = {0.91f, 0.89f, 0.81f};
    MakeTappable(rt, *rim, std::move(action));
}

/// Each line of content, without its newline.
template <typename Fn>
void ForEachLine(const std::string& content, Fn fn) {
    size_t start = 0;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        fn(content.substr(start, end - start));
        start = end + 1;
    }
}

/// The next word of rest (split at spaces and tabs), taken off its front.
std::string_view NextWord(std::string_view& rest) {
    const size_t a = rest.find_first_not_of(" \t\r");
    if (a == std::string_view::npos) {
        rest = {};
        return {};
    }
    const size_t b = std::min(rest.find_first_of(" \t\r", a), rest.size());
    const std::string_view word = rest.substr(a, b - a);
    rest.remove_prefix(b);
    return word;
}

template <typename Number>
bool WholeNumber(std::string_view word, Number& out) {
    const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return !word.empty() && ec == std::errc() && ptr == word.data() + word.size();
}

std::string DateText(int yyyymmdd) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
    return buf;
}

}  // namespace

const std::vector<AchievementInfo>& GameService::Achievements() {
    static const std::vector<AchievementInfo> kAll = {
        {1038512, "First Blood Above the Neck", "Land your first head shot."},
        {1038522, "Headhunter", "Land one hundred head shots in all."},
        {1038532, "Street Sweeper", "Put down fifty zombies."},
        {1038542, "Night Shift", "Put down one hundred zombies."},
        {1038552, "Body Count", "Put down a thousand zombies."},
        {1038562, "Plague Breaker", "Put down ten thousand zombies."},
        {1038572, "Last Light of Brackenmaw", "Put down a hundred thousand zombies."},
        {1038582, "Warehouse Cleared", "Win the last area on one of the two gentler difficulties."},
        {1038592, "Hardened", "Win the last area on the hard difficulty."},
        {1038602, "Bane of Brackenmaw", "Win the last area on the hardest difficulty."},
        {1038612, "Full Arsenal", "Own all seven weapons."},
        {1038642, "Well Kept Steel", "Bring every weapon to level 10."},
        {1038652, "Master Armorer", "Bring every weapon to level 20."},
        {1038662, "Investor", "Buy a score multiplier upgrade."},
        {1038672, "Half a Hundred", "Bring a weapon to level 50."},
        {1038682, "Trigger Discipline", "Win a battle started with a gun, guns only."},
        {1038692, "Perfect Day", "Earn every merit on every area in one day."},
        {1038702, "Tagger", "Reach one hundred tags."},
        {1038712, "Cold Steel", "Win on the hardest difficulty with the knife alone."},
        {1038722, "Making a Name", "Reach a total high score of 10,000."},
        {1038732, "Local Legend", "Reach a total high score of 100,000."},
        {1038742, "Millionaire of the Dead", "Reach a total high score of 1,000,000."},
        {1038762, "City Hero", "Reach a total high score of 25,000,000."},
        {1038772, "Hundred Million", "Reach a total high score of 100,000,000."},
        {1038782, "Quarter Billion", "Reach a total high score of 250,000,000."},
        {1038792, "Billion Point Night", "Reach a total high score of 1,000,000,000."},
        {1038802, "Double Pay", "Raise the score multiplier to x 2.0."},
        {1038812, "Triple Pay", "Raise the score multiplier to x 3.0."},
        {1038822, "Fivefold", "Raise the score multiplier to x 5.0."},
    };
    return kAll;
}

GameService::GameService(Runtime& rt)
    : rt_(rt), stateFile_(rt, kStateFile, "achievements file", kStateLimit) {
    ReadState();
    // Room for every achievement of the game to be unlocked in play, and for many battles' reports,
    // so that an unlock at the end of a battle allocates nothing.
    const size_t all = Achievements().size();
    unlocked_.reserve(unlocked_.size() + all);
    pending_.reserve(pending_.size() + all);
    reported_.reserve(kReportedRoom);
    stateText_.reserve(kLongestStateLine * (unlocked_.capacity() + pending_.capacity()));
}

GameService::~GameService() = default;

void GameService::InitGameService(const std::string& displayName) {
    displayName_ = displayName;
    ReadConfig();
    if (configured_)
        rt_.Log("Game service: " + displayName_ + ", application " + applicationId_ + "; " +
                std::to_string(pending_.size()) + " unlocks waiting to be sent");
}

void GameService::ReadConfig() {
    configured_ = false;
    productKey_.clear();
    productSecret_.clear();
    applicationId_.clear();
    FileRead read = rt_.GetFiles().ReadFile(kConfigFile, kConfigLimit);
    if (read.status != FileRead::Status::Ok) {
        std::string why = "no " + std::string(kConfigFile);
        if (read.status == FileRead::Status::Failed)
            why = "cannot read " + rt_.GetFiles().Folder() + "/" + kConfigFile + " (" + read.reason + ")";
        else if (read.status == FileRead::Status::TooLarge)
            why = std::string(kConfigFile) + " is larger than any configuration";
        rt_.Log("Game service: " + why + "; achievements are kept on this device only");
        return;
    }
    std::string& content = read.content;
    // Editors on some systems start a text file with a byte order mark.
    if (content.starts_with("\xEF\xBB\xBF")) content.erase(0, 3);
    ForEachLine(content, [this](const std::string& raw) {
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') return;
        const size_t eq = line.find('=');
        if (eq == std::string::npos) return;
        const std::string key = Trim(line.substr(0, eq));
        const std::string value = Trim(line.substr(eq + 1));
        if (key == "ProductKey")
            productKey_ = value;
        else if (key == "ProductSecret")
            productSecret_ = value;
        else if (key == "ApplicationId")
            applicationId_ = value;
    });
    // Names only in the console: the values, the secret above all, never appear.
    std::vector<std::string> bad;
    if (!AllOf(productKey_, 22, false)) bad.push_back("ProductKey");
    if (!AllOf(productSecret_, 43, false)) bad.push_back("ProductSecret");
    if (!AllOf(applicationId_, 6, true)) bad.push_back("ApplicationId");
    if (!bad.empty()) {
        std::string names;
        for (const std::string& b : bad) names += (names.empty() ? "" : ", ") + b;
        rt_.Log(std::string("Game service: ") + kConfigFile + " has no valid " + names +
                "; achievements are kept on this device only");
        productKey_.clear();
        productSecret_.clear();
        applicationId_.clear();
        return;
    }
    configured_ = true;
}

void GameService::ReadState() {
    unlocked_.clear();
    pending_.clear();
    const KeptFile::Loaded file = stateFile_.Load();
    if (file.found != KeptFile::Found::Content && file.found != KeptFile::Found::TooLarge) return;
    // Editors on some systems start a text file with a byte order mark: not part of the first line.
    std::string_view content = file.content;
    if (content.starts_with("\xEF\xBB\xBF")) content.remove_prefix(3);
    // Lines "unlocked ID YYYYMMDD" and "pending ID"; anything else is skipped. Sets keep the walk
    // linear in the size of the file.
    std::unordered_set<long long> unlockedIds, pendingIds;
    bool skipped = false;
    ForEachLine(std::string(content), [&](const std::string& line) {
        std::string_view rest = line;
        const std::string_view kind = NextWord(rest);
        long long id = 0;
        int date = 0;
        const bool hasId = WholeNumber(NextWord(rest), id);
        if (kind == "unlocked" && hasId && WholeNumber(NextWord(rest), date)) {
            if (unlockedIds.insert(id).second)
                unlocked_.push_back({id, date});
            else
                skipped = true;
        } else if (kind == "pending" && hasId) {
            if (pendingIds.insert(id).second)
                pending_.push_back(id);
            else
                skipped = true;
        } else {
            skipped = skipped || !Trim(line).empty();
        }
    });
    if (skipped && file.found == KeptFile::Found::Content) {
        rt_.Log(std::string("Game service: ") + kStateFile +
                " held lines that are not unlocks; they are skipped");
        stateFile_.KeepDamagedCopy();
    }
}

void GameService::WriteState() {
    // Room was made for every achievement of the game; ids beyond them make more.
    const size_t most = kLongestStateLine * (unlocked_.size() + pending_.size());
    if (stateText_.capacity() < most)
        stateText_.reserve(most + kLongestStateLine * 2 * Achievements().size());
    stateText_.clear();
    char number[24];
    auto append = [&](auto value) {
        stateText_.append(number, std::to_chars(number, number + sizeof number, value).ptr);
    };
    for (const Unlock& u : unlocked_) {
        stateText_ += "unlocked ";
        append(u.id);
        stateText_ += ' ';
        append(u.date);
        stateText_ += '\n';
    }
    for (long long id : pending_) {
        stateText_ += "pending ";
        append(id);
        stateText_ += '\n';
    }
    unsaved_ = !stateFile_.Save(stateText_);
}

void GameService::UnlockAchievement(long long id) {
    reported_.push_back(id);
    if (IsUnlocked(id)) {
        // A repeat is the next chance to save what a failed save could not.
        if (unsaved_) WriteState();
        return;
    }
    unlocked_.push_back({id, DateNumber(rt_.GetDevice().Today())});
    // Queued for a future online sync; nothing is sent from here, so the caller never waits.
    if (std::find(pending_.begin(), pending_.end(), id) == pending_.end()) pending_.push_back(id);
    WriteState();
    if (overlay_) BuildPage(pageIndex_);
}

bool GameService::IsUnlocked(long long id) const {
    return std::any_of(unlocked_.begin(), unlocked_.end(), [id](const Unlock& u) { return u.id == id; });
}

std::vector<std::pair<long long, int>> GameService::Unlocks() const {
    std::vector<std::pair<long long, int>> all;
    for (const Unlock& u : unlocked_) all.emplace_back(u.id, u.date);
    return all;
}

int GameService::UnlockDate(long long id) const {
    for (const Unlock& u : unlocked_)
        if (u.id == id) return u.date;
    return 0;
}

bool GameService::DashboardOpen() const { return overlay_ != nullptr; }

void GameService::ShowDashboard(const std::string& what) {
    if (what != "achievements" || overlay_) return;
    overlay_ = rt_.NewGroup(&rt_.Stage());
    overlay_->name = "AchievementsDashboard";

    // A full-screen backing that takes every touch and tap, so nothing reaches the scene below.
    LineRef shade = rt_.NewLine(overlay_.get(), 0, kLogicalHeight / 2.0f, kLogicalWidth,
                                kLogicalHeight / 2.0f, kLogicalHeight);
    shade->color = {0.05f, 0.06f, 0.05f};
    shade->alpha = 1;  // opaque: the menu beneath must not show through the small print
    shade->touchListener = [](const TouchEvent&) { return true; };
    shade->tapListener = [](const TapEvent&) { return true; };
    overlay_->touchListener = [](const TouchEvent&) { return true; };
    overlay_->tapListener = [](const TapEvent&) { return true; };

    Label(rt_, overlay_.get(), "ACHIEVEMENTS", kBold, 16, 240, 18, 0.5f);

    ui::ButtonOptions close;
    close.defaultFile = "Interface/BackButtonLarge2.png";
    close.rollover = "Interface/BackButtonLarge2Pressed.png";
    // Top left, where the other screens keep their way back, and far from the main menu's service
    // button at the bottom right: the second tap of a double tap on it must not close the overlay.
    close.x = kCloseX;
    close.y = kCloseY;
    close.onRelease = [this](const TouchEvent&) { CloseDashboard(); };
    ui::newButton(rt_, overlay_.get(), close);

    pageIndex_ = 0;
    BuildPage(0);
}

void GameService::BuildPage(int page) {
    if (!overlay_) return;
    // The old page may hold the text whose touch asked for this; keep it alive until the tick.
    if (page_) {
        GroupRef old = std::move(page_);
        old->RemoveSelf();
        rt_.AfterPersistent(0, [old] {});
    }
    page_ = std::make_shared<Group>();
    overlay_->InsertAt(2, page_);  // above the backing and the title, below the close button
    const auto& all = Achievements();
    const int pages = (static_cast<int>(all.size()) + kRowsPerPage - 1) / kRowsPerPage;
    pageIndex_ = std::clamp(page, 0, pages - 1);

    int unlockedCount = 0;
    for (const AchievementInfo& a : all) unlockedCount += IsUnlocked(a.id) ? 1 : 0;
    Label(rt_, page_.get(), std::to_string(unlockedCount) + " of " + std::to_string(all.size()) + " unlocked",
          kPlain, 9, 240, 34, 0.5f);

    const size_t first = static_cast<size_t>(pageIndex_) * kRowsPerPage;
    for (size_t i = first; i < std::min(all.size(), first + kRowsPerPage); ++i) {
        const AchievementInfo& a = all[i];
        const float rowY = 56 + static_cast<float>(i - first) * kRowPitch;
        const bool unlocked = IsUnlocked(a.id);
        // Sizes chosen to read on a 480 x 320 screen with the 1x art; a row is tall enough that a
        // description's descenders clear the next name.
        TextRef name = Label(rt_, page_.get(), a.name, kBold, 12, 24, rowY);
        TextRef line = Label(rt_, page_.get(), a.description, kPlain, 11, 24, rowY + 13);
        TextRef state =
            Label(rt_, page_.get(), unlocked ? "Unlocked " + DateText(UnlockDate(a.id)) : "Locked", kBold, 11,
                  456, rowY + 6, 1);
        const Color lit{0.95f, 0.85f, 0.35f}, dim{0.66f, 0.68f, 0.66f};
        name->color = unlocked ? lit : Color{0.88f, 0.89f, 0.87f};
        line->color = Color{0.82f, 0.82f, 0.79f};
        state->color = unlocked ? lit : dim;
    }

    Label(rt_, page_.get(), "Page " + std::to_string(pageIndex_ + 1) + " of " + std::to_string(pages), kPlain,
          9, 240, 298, 0.5f);
    if (pageIndex_ > 0)
        PageButton(rt_, page_.get(), "< PREV", 173, 298, [this] { BuildPage(pageIndex_ - 1); });
    if (pageIndex_ + 1 < pages)
        PageButton(rt_, page_.get(), "NEXT >", 307, 298, [this] { BuildPage(pageIndex_ + 1); });
}

void GameService::CloseDashboard() {
    if (!overlay_) return;
    GroupRef gone = std::move(overlay_);
    page_.reset();
    if (rt_.Focus()) rt_.SetFocus(nullptr);
    // The close button acts on release, and the tap of that same touch is delivered right after:
    // keep the backing (now clear) until the next tick so that tap reaches nothing beneath.
    for (size_t i = 0; i < gone->NumChildren(); ++i) {
        DisplayObject* child = gone->ChildAt(i);
        if (i == 0)
            child->alpha = 0;
        else
            child->visible = false;
    }
    rt_.AfterPersistent(0, [gone] { gone->RemoveSelf(); });
}

}  // namespace bm
