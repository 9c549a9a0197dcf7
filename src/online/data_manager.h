#pragma once
/// The analytics recorder for the whole run: the role's play timers, per-level progress and the
/// tracked events.

#include <optional>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "platform/scene/type_info.h"

namespace sl {

class DataManager final : public PersistentSingleton<DataManager> {
public:
    /// The analytics role of the user; its counters are stored under keys that start with it.
    std::string role_id;

    static void Describe(TypeInfo<DataManager>& type);

    float GameTimeTotal() const { return gameTimeTotal_; }
    float GameTime() const { return gameTime_; }
    float CurrLevelTimeTotal() const { return currLevelTimeTotal_; }
    int CurrSection() const { return currSection_; }
    /// Also stored under the role's "_CurrSection" key.
    void SetCurrSection(int section);
    int SectionPassed() const { return sectionPassed_; }
    /// Deaths per section of the running level; none until known.
    const std::optional<std::vector<int>>& KillCounts() const { return killCounts_; }

    /// Loads the level's timer, passed section and deaths per section of the role.
    void OnLevelStart();
    /// Reports the section passed and forgets the level's counters and their keys.
    void OnLevelStop();
    /// Called just before the store is wiped.
    void SaveDataBeforeDeleteAll() {}
    /// Writes the role's keys back after the wipe and saves the store.
    void RestoreDataAfterDeleteAll();
    void TrackLogout(const std::string& logout_point, const std::string& section, float this_time,
                     float all_time);
    void TrackUserSet() {}
    /// A new analytics role starts (a saved game restored from a level); its events are still to come.
    void TrackRoleId() {}
    /// Records and reports a passed section once: only a section above the highest passed so far.
    void TrackPass(int sectionId, int all_time);
    /// Counts a death in the current section; `killCount` is the level's running total.
    void TrackDeadData(int killCount);

private:
    void StoreTimeKeys();

    int sectionPassed_ = -1;
    float gameTimeTotal_ = -1;
    float gameTime_ = 0;
    float currLevelTimeTotal_ = -1;
    std::optional<std::vector<int>> killCounts_;
    int currSection_ = -1;
};

}  // namespace sl
