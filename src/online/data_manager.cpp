#include "online/data_manager.h"

#include <charconv>

#include "core/level_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/log.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"

namespace sl {

namespace {
/// "3,0,,x,2," reads as 3, 0, 2: empty and non-numeric items are skipped.
std::vector<int> ParseCounts(const std::string& text) {
    std::vector<int> counts;
    std::size_t begin = 0;
    while (begin <= text.size()) {
        std::size_t end = text.find(',', begin);
        if (end == std::string::npos) end = text.size();
        int value = 0;
        const char* first = text.data() + begin;
        const char* last = text.data() + end;
        auto [ptr, ec] = std::from_chars(first, last, value);
        if (first != last && ec == std::errc() && ptr == last) counts.push_back(value);
        begin = end + 1;
    }
    return counts;
}

std::optional<std::vector<int>> ReadCounts(const PrefStore& store, const std::string& key) {
    if (!store.HasKey(key)) return std::nullopt;
    return ParseCounts(store.GetString(key));
}

std::string FormatCounts(const std::vector<int>& counts) {
    std::string text;
    for (int c : counts) text += std::to_string(c) + ",";
    return text;
}
}  // namespace

void DataManager::Describe(TypeInfo<DataManager>& type) {
    type.Field("role_id", &DataManager::role_id)
        .Operation("OnLevelStart", &DataManager::OnLevelStart)
        .Operation("OnLevelStop", &DataManager::OnLevelStop)
        .Operation("TrackUserSet", &DataManager::TrackUserSet);
}

void DataManager::OnLevelStart() {
    PrefStore& store = Prefs();
    currLevelTimeTotal_ = store.GetFloat(role_id + "_LevelTime", 0);
    sectionPassed_ = store.GetInt(role_id + "_Section", -1);
    killCounts_ = ReadCounts(store, role_id + "_KillCounts");
}

void DataManager::OnLevelStop() {
    if (LevelManager::Instance()) {
        TrackPass(currSection_, int(gameTimeTotal_));
        PrefStore& store = Prefs();
        for (const char* key : {"_LevelTime", "_KillCounts", "_Section"}) store.DeleteKey(role_id + key);
    }
    currLevelTimeTotal_ = -1;
    killCounts_.reset();
    sectionPassed_ = -1;
}

void DataManager::SetCurrSection(int section) {
    currSection_ = section;
    if (HasPrefs()) Prefs().SetInt(role_id + "_CurrSection", section);
}

void DataManager::TrackPass(int sectionId, int all_time) {
    if (sectionId < 0 || sectionPassed_ >= sectionId) return;
    sectionPassed_ = sectionId;
    if (HasPrefs()) {
        Prefs().SetInt(role_id + "_Section", sectionId);
        Prefs().Save();
    }
    // Until an analytics client exists the events go to the log.
    log::Info("DataManager: pass, section {} at {} s", sectionId, all_time);
}

void DataManager::TrackDeadData(int killCount) {
    LevelManager* level = LevelManager::Instance();
    if (!level) return;
    if (!killCounts_ && level->Sections) killCounts_.emplace(level->Sections->ChildCount(), 0);
    if (!killCounts_ || currSection_ < 0 || std::size_t(currSection_) >= killCounts_->size()) return;
    const int sectionDead = ++(*killCounts_)[std::size_t(currSection_)];
    log::Info("DataManager: dead in section {} ({} there, {} in all)", currSection_, sectionDead, killCount);
}

void DataManager::RestoreDataAfterDeleteAll() {
    StoreTimeKeys();
    Prefs().Save();
}

void DataManager::TrackLogout(const std::string& logout_point, const std::string& section, float this_time,
                              float all_time) {
    StoreTimeKeys();
    Prefs().Save();

    log::Info("DataManager: logout at {} in {}, {} s of {} s", logout_point, section, int(this_time),
              int(all_time));
}

void DataManager::StoreTimeKeys() {
    if (role_id.empty()) return;
    PrefStore& store = Prefs();
    if (gameTimeTotal_ > 0) store.SetFloat(role_id + "_TotalTime", gameTimeTotal_);
    if (currLevelTimeTotal_ > 0) store.SetFloat(role_id + "_LevelTime", currLevelTimeTotal_);
    if (killCounts_ && !killCounts_->empty())
        store.SetString(role_id + "_KillCounts", FormatCounts(*killCounts_));
    store.SetInt(role_id + "_Section", sectionPassed_);
    store.SetInt(role_id + "_CurrSection", currSection_);
}

}  // namespace sl
