#pragma once
// The online game service as the game's own component. The game only sends to it: it is set up
// once, told of achievements by id and asked to show its dashboard. Unlocks are kept on the device
// (with the date each was first unlocked) and queued for a future online sync; nothing here waits
// on a network or returns anything the game must check.
//
// Configuration comes from "GameService.cfg" in the documents folder, key=value lines:
//   ProductKey=<22 letters and digits>
//   ProductSecret=<43 letters and digits>
//   ApplicationId=<6 digits>
// Without a valid file the service runs locally only. The secret is never logged or shown.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Display.h"
#include "platform/KeptFile.h"

namespace bm {

class Runtime;

struct AchievementInfo {
    long long id;
    const char* name;
    const char* description;
};

class GameService {
  public:
    explicit GameService(Runtime& rt);
    ~GameService();
    GameService(const GameService&) = delete;
    GameService& operator=(const GameService&) = delete;

    static constexpr const char* kConfigFile = "GameService.cfg";
    static constexpr const char* kStateFile = "GameServiceAchievements.txt";
    /// Larger files are damaged: the game writes about 30 short lines.
    static constexpr uint64_t kStateLimit = 1024 * 1024;
    static constexpr uint64_t kConfigLimit = 64 * 1024;

    /// Reads the configuration and the kept unlocks. Call once at start-up.
    void InitGameService(const std::string& displayName);
    /// Records the unlock (first time only: date kept, queued for sync). A repeat is harmless.
    void UnlockAchievement(long long id);
    /// "achievements" opens the achievements overlay above the current scene; other pages do
    /// nothing. The scene underneath stays as it is and gets no touches while it is open.
    void ShowDashboard(const std::string& what);
    /// Closes the overlay if it is open.
    void CloseDashboard();
    bool DashboardOpen() const;

    /// Every id reported since start, in order, repeats included.
    const std::vector<long long>& ReportedThisRun() const { return reported_; }
    bool IsUnlocked(long long id) const;
    /// YYYYMMDD of the first unlock, 0 when locked.
    int UnlockDate(long long id) const;
    /// Every unlock kept on this device, oldest first: id and YYYYMMDD.
    std::vector<std::pair<long long, int>> Unlocks() const;
    /// Ids unlocked but not yet sent online, oldest first.
    const std::vector<long long>& PendingSync() const { return pending_; }

    bool Configured() const { return configured_; }
    const std::string& DisplayName() const { return displayName_; }
    const std::string& ApplicationId() const { return applicationId_; }

    /// Every achievement of the game, in id order.
    static const std::vector<AchievementInfo>& Achievements();

  private:
    struct Unlock {
        long long id;
        int date;
    };
    void ReadConfig();
    void ReadState();
    void WriteState();
    void BuildPage(int page);

    Runtime& rt_;
    KeptFile stateFile_;
    std::string displayName_;
    bool configured_ = false;
    std::string productKey_;
    std::string productSecret_;
    std::string applicationId_;

    std::vector<Unlock> unlocked_;
    std::vector<long long> pending_;
    std::vector<long long> reported_;
    /// Reports of a run kept before the list must grow: a battle's end reports a dozen or so.
    static constexpr size_t kReportedRoom = 1024;
    /// The unlocks' file text, kept for its room.
    std::string stateText_;
    /// "unlocked ", a 64-bit id, a space, a 32-bit date and the newline.
    static constexpr size_t kLongestStateLine = 9 + 20 + 1 + 11 + 1;
    /// The last write of the unlocks failed.
    bool unsaved_ = false;

    GroupRef overlay_;
    GroupRef page_;
    int pageIndex_ = 0;
};

}  // namespace bm
