/*
 * Keeps a short history of saved progress, newest first, and moves it between memory and disk.
 * Taking a snapshot copies the listed store keys as text into parallel lists on the game manager
 * and starts a routine that adds the picture at the end of the frame. Writing builds a fresh
 * folder and swaps it with the current one; reading first repairs a half-done swap, then rebuilds
 * the lists in order of file time. The lists are matched by index, so an insert or removal in one
 * has to be made in the others too.
 */
#include "core/files/checkpoint_snapshot_files.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>

#include "core/files/text_split.h"
#include "core/game_manager.h"
#include "platform/math/number_text.h"
#include "platform/render/screen_capture.h"
#include "platform/render/texture.h"
#include "platform/scene/engine.h"
#include "platform/scene/run_wide.h"
#include "platform/storage/data_folders.h"
#include "platform/storage/log.h"
#include "platform/storage/prefs.h"

namespace sl {
namespace {

namespace fs = std::filesystem;
using Key = CheckpointSnapshotFiles::SnapshotKey;
constexpr PrefType S = PrefType::String;
constexpr PrefType F = PrefType::Float;
constexpr PrefType I = PrefType::Int;

// The order here is the order of the lines in a snapshot. `kKeyCount` has to grow with the table:
// with too small a count it does not compile, with too large a count the rest are entries with
// empty names. TakeLines formats by the type found in the store, not by the type given here.
constexpr std::array<Key, CheckpointSnapshotFiles::kKeyCount> kKeys = {{
    {"CheckPointList", S},
    {"TriggerList", S},
    {"TriggeredGoList", S},
    {"CoinEnabledList", S},
    {"CoinList", S},
    {"FragmentList", S},
    {"PerspectiveModifierLocations", S},
    {"PerspectiveModifierList", S},
    {"PerspectiveModifierDestroyed", S},
    {"PathMovementList", S},
    {"CheckPointPosition", S},
    {"CheckPointCamDir", S},
    {"CurrBgMusic", S},
    {"CurrBgAmbience0", S},
    {"CurrBgAmbience1", S},
    {"CameraFixedModifierLocations", S},
    {"CameraFixedModifierList", S},
    {"CameraFixedModifierDestroyed", S},
    {"SimpleTranslationList", S},
    {"AutoRotationList", S},
    {"ExtraLayerDistances", S},
    {"LaserActivateList", S},
    {"LaserDeactivateList", S},
    {"LinkPortLightenedList", S},
    {"LinkPortDarkenedList", S},
    {"Boat_Name", S},
    {"Boat_Location", S},
    {"OrionStars", S},
    {"PerspectiveModifierShow", S},
    {"CameraFixedModifierShow", S},
    {"WaterBoxSignFullList", S},
    {"WaterPosition", S},
    {"Target_Bird", S},
    {"Rotation_Bird", S},
    {"CupPosition", S},
    {"CupScale", S},
    {"ScaleOfModels", S},
    {"PositionOfModels", S},
    {"SceneName", S},
    {"Target_OfficeCamera", S},
    {"Target_Man", S},
    {"Rotation_Man", S},
    {"Target_Woman", S},
    {"Rotation_Woman", S},
    {"Language", S},
    {"CheckPointPlayerOrientation", F},
    {"CamFarPlane", F},
    {"CullingFarDistance", F},
    {"WaterLevel", F},
    {"CheckPointCamDistance", F},
    {"CurrBgAmbience0Volume", F},
    {"CurrBgAmbience1Volume", F},
    {"SkyBoxGlobalScale", F},
    {"CamRealFarPlane", F},
    {"TOD", F},
    {"CupMass", F},
    {"LandMarkClrScale", F},
    {"SunShaftIntensity", F},
    {"CurrBgMusicVolume", F},
    {"BGMusicVolumeScale", F},
    {"SFXVolumeScale", F},
    {"OrbitSpeed", F},
    {"Ortho_OfficeCamera", F},
    {"LevelScore", I},
    {"PlayerKilledCount", I},
    {"CheckPointId", I},
    {"HeadLightStatus", I},
    {"RainCloud", I},
    {"CupFull", I},
    {"Bloom", I},
    {"ColorGrading", I},
    {"EdgeDetection", I},
    {"Shadow", I},
    {"Detail", I},
    {"Vignette", I},
    {"CurrentStageId", I},
    {"BgMusic", I},
    {"Sfx", I},
    {"PlotId", I},
    {"StoryBoardUnlocked", I},
    {"NextLevelId", I},
    {"InLevel", I},
    {"MovementMode", I},
    {"RotationMethod", I},
    {"FullGameMode", I},
    {"LevelZoneDestroyed", S},
}};

constexpr std::string_view kTextExtension = ".txt";
constexpr std::string_view kImageExtension = ".jpg";
// Both suffixes are added to the folder's own name, so the sets sit side by side as "Checkpoints",
// "Checkpoints.new" and "Checkpoints.old".
constexpr std::string_view kNewFolderSuffix = ".new";
constexpr std::string_view kOldFolderSuffix = ".old";

/// Files were read in this run already.
RunWide<bool> filesRead(false);
/// A texture let go at the limit, for the next screenshot to reuse.
RunWide<std::shared_ptr<Texture2D>> spareTexture;

// None while no data folders are set. ReadAll then leaves before it marks the files as read, so a
// later call can still read them.
std::optional<fs::path> SnapshotFolder() {
    const DataFolders* folders = DataFolders::Current();
    if (!folders) return std::nullopt;
    return folders->User() / CheckpointSnapshotFiles::kFolder;
}

// Decides whether calendar fields are taken as UTC or as local time. Writing and reading must get
// the same answer: in a zone two hours ahead of UTC, 12:00 written as UTC would come back as 14:00
// local.
bool UsesSetDate() {
    return Engine::Exists() && Engine::Current().GetClock().localDateSet;
}

/// Drops the oldest entries so that one more fits under the limit.
template <class T>
void MakeRoomAtFront(std::vector<T>& list, int limit) {
    while (!list.empty() && list.size() >= std::size_t(limit)) list.pop_back();
}

// The last line gets its newline too; ReadLines drops the empty piece that this leaves at the end.
std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

// A file that cannot be read gives an empty list, just as an empty file does, so its snapshot
// keeps its place among the others.
std::vector<std::string> ReadLines(const fs::path& path) {
    std::vector<std::string> lines;
    const std::optional<std::string> text = ReadTextFile(path);
    if (!text) return lines;
    for (std::string_view line : SplitText(*text, '\n')) {
        if (!line.empty()) lines.emplace_back(line);
    }
    return lines;
}

// Null when the picture is missing or cannot be decoded; the snapshot is then kept without one.
std::shared_ptr<Texture2D> LoadScreenshot(const fs::path& path) {
    if (!FileExists(path)) return nullptr;
    std::optional<Image> image = Image::Load(path);
    if (!image) return nullptr;
    return std::make_shared<Texture2D>(std::move(*image), false);
}

/// Writes every snapshot into `folder` (made new); false when a text file could not be written.
bool WriteFolder(const fs::path& folder, const std::vector<GameManager::Lines>& list,
                 const std::optional<std::vector<std::shared_ptr<Texture2D>>>& textures,
                 const std::optional<std::vector<LocalDateTime>>& times) {
    // Starting from an empty folder keeps files of an earlier attempt, whose indices or sizes may
    // differ, out of this set.
    if (!DeleteFolder(folder) || !CreateFolders(folder)) return false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The picture list may be absent or shorter, and a slot may still be null. The screen size
        // then fills the name, because ParseName needs a width and a height.
        std::shared_ptr<Texture2D> picture = textures && i < textures->size() ? (*textures)[i] : nullptr;
        const int width = picture ? picture->Width() : Screen::Width();
        const int height = picture ? picture->Height() : Screen::Height();
        // Index 0 is the newest snapshot: with a 1280 by 720 picture its name is "0_1280_720".
        const std::string name = fmt::format("{}_{}_{}", i, width, height);
        // A snapshot without its picture still keeps its lines.
        if (picture && !picture->Pixels().Empty()) {
            picture->Pixels().Save(folder / (name + std::string(kImageExtension)));
        }
        const fs::path text = folder / (name + std::string(kTextExtension));
        if (!WriteFileAtomic(text, JoinLines(list[i]))) return false;
        // Set after the write, which would itself stamp the file with the current time. ReadAll
        // takes the snapshot's time from here and sorts by it.
        if (times && i < times->size()) SetFileTime(text, CheckpointSnapshotFiles::ToFileTime((*times)[i]));
    }
    return true;
}

/// A write that died part-way leaves the complete old set aside or a partial new one: the old set
/// comes back, and a new set that never replaced it goes.
void RecoverInterruptedWrite(const fs::path& folder) {
    // `+=` extends the last name without a separator; `/=` would put the new set inside the
    // current folder.
    fs::path fresh = folder;
    fresh += kNewFolderSuffix;
    fs::path old = folder;
    old += kOldFolderSuffix;
    // The main folder is missing while the old one exists when WriteAll stopped between its two
    // moves.
    if (!FolderExists(folder) && FolderExists(old) && MoveFile(old, folder)) {
        log::Warn("checkpoint snapshots restored from an interrupted write");
    }
    if (FolderExists(fresh)) DeleteFolder(fresh);
    // The old set goes only when the main folder is there. If the restore above failed, it is the
    // last copy and stays for the next attempt.
    if (FolderExists(folder) && FolderExists(old)) DeleteFolder(old);
}

}  // namespace

const std::array<CheckpointSnapshotFiles::SnapshotKey, CheckpointSnapshotFiles::kKeyCount>&
CheckpointSnapshotFiles::SnapshotKeys() {
    return kKeys;
}

std::vector<std::string> CheckpointSnapshotFiles::TakeLines(const PrefStore& store) {
    std::vector<std::string> lines;
    for (const SnapshotKey& key : kKeys) {
        // The stored type decides the form, so a key written with another type keeps its value.
        const std::optional<PrefType> type = store.TypeOf(key.name);
        // A key that is not in the store gives no line, so a line's position does not tell its
        // key; the text before the ':' does.
        if (!type) continue;
        switch (*type) {
            case PrefType::String:
                lines.push_back(fmt::format("{}:{}", key.name, store.GetString(key.name)));
                break;
            case PrefType::Float:
                // Digits past the fourth decimal are rounded away: 1.5 is kept as "1.5000" and
                // 0.00004 as "0.0000".
                lines.push_back(fmt::format("{}:{:.4f}", key.name, store.GetFloat(key.name)));
                break;
            case PrefType::Int:
                lines.push_back(fmt::format("{}:{}", key.name, store.GetInt(key.name)));
                break;
        }
    }
    return lines;
}

void CheckpointSnapshotFiles::Take(GameManager& manager) {
    if (!manager.SaveAndReadCheckPoints) return;
    auto& list = manager.checkpointList_;
    auto& times = manager.checkpointTimes_;
    auto& textures = manager.checkpointTexs_;
    // The lists are created by the first snapshot taken or read; until then they are absent, which
    // WriteAll treats like an empty list.
    if (!list) list.emplace();
    if (!times) times.emplace();
    if (!textures) textures.emplace();
    const int limit = manager.checkpointLimit_;

    // At the limit the oldest line list is refilled rather than a new one made.
    GameManager::Lines lines;
    if (list->size() >= std::size_t(limit)) {
        lines = std::move(list->back());
        lines.clear();
    }
    // With a limit of 4 and four entries, each call drops the last one and leaves three; the
    // inserts below bring the lists back to four.
    MakeRoomAtFront(*list, limit);
    MakeRoomAtFront(*times, limit);
    // Has to come before the texture list is trimmed: the shared pointer held here keeps the
    // dropped texture alive for GrabScreenshot.
    if (textures->size() >= std::size_t(limit)) *spareTexture = textures->back();
    MakeRoomAtFront(*textures, limit);

    // Copies what the store holds at this moment, so progress must be in the store before a
    // snapshot is taken.
    for (std::string& line : TakeLines(Prefs())) lines.push_back(std::move(line));
    list->insert(list->begin(), std::move(lines));
    times->insert(times->begin(), Time::Now());
    // The picture arrives at the end of the frame; until then the entry is empty.
    textures->insert(textures->begin(), nullptr);
    // Started after the insert, because the routine fills the front slot.
    manager.Start(GrabScreenshot());
}

Routine CheckpointSnapshotFiles::GrabScreenshot() {
    GameManager* manager = GameManager::Instance();
    // One grab at a time. A second snapshot in the same frame ends its own routine here, and the
    // pending grab fills whichever entry is in front when the frame ends.
    if (!manager || manager->grabScreenShot_) co_return;
    manager->grabScreenShot_ = true;
    // The manager can be destroyed during the wait, so the raw pointer is not used across it; it
    // is fetched again from the Ref and checked.
    const Ref<GameManager> host(manager);
    co_await EndOfFrame();
    manager = host.Get();
    if (!manager) co_return;
    // Cleared before the exits below, so a grab that yields nothing does not block the next one.
    manager->grabScreenShot_ = false;
    auto& textures = manager->checkpointTexs_;
    if (!textures || textures->empty()) co_return;
    Image screen = ScreenCapture::ReadScreenPixels();
    // Taken out of the run-wide slot whether or not it fits, so a spare serves at most one grab
    // and is let go when the routine ends unused.
    std::shared_ptr<Texture2D> spare = std::exchange(*spareTexture, nullptr);
    if (screen.Empty()) co_return;
    // Reuse needs the exact size: after a change from 1280 by 720 to 720 by 1280 a new texture is
    // made.
    if (spare && spare->Width() == screen.width && spare->Height() == screen.height) {
        spare->SetPixels(std::move(screen));
        textures->front() = std::move(spare);
    } else {
        textures->front() = std::make_shared<Texture2D>(std::move(screen), false);
    }
}

void CheckpointSnapshotFiles::WriteAll(GameManager& manager) {
    if (!manager.SaveAndReadCheckPoints || !manager.checkpointList_ || manager.checkpointList_->empty())
        return;
    const std::optional<fs::path> folder = SnapshotFolder();
    if (!folder) return;
    fs::path fresh = *folder;
    fresh += kNewFolderSuffix;
    fs::path old = *folder;
    old += kOldFolderSuffix;
    // The new set is complete on disk before the old one goes, so a failed write loses nothing.
    if (!WriteFolder(fresh, *manager.checkpointList_, manager.checkpointTexs_, manager.checkpointTimes_)) {
        log::Error("checkpoint snapshots could not be written; the previous ones stay");
        if (FolderExists(fresh)) DeleteFolder(fresh);
        return;
    }
    // Lets go of the pictures now that they are written, but keeps the list's length so that its
    // slots still match the other lists.
    if (manager.checkpointTexs_) manager.checkpointTexs_->assign(manager.checkpointTexs_->size(), nullptr);
    // The name must be free for the move below. Stopping here leaves the current folder untouched,
    // and the next recovery removes the new set.
    if (!DeleteFolder(old)) return;
    // On the first write there is no current folder, and this move is passed over.
    if (FolderExists(*folder) && !MoveFile(*folder, old)) return;
    if (!MoveFile(fresh, *folder)) {
        // Puts the previous set back under its proper name, so the next read finds it without any
        // recovery.
        MoveFile(old, *folder);
        return;
    }
    DeleteFolder(old);
}

void CheckpointSnapshotFiles::ReadAll(GameManager& manager) {
    // The mark is set further down, once the folder is known to exist, and holds for the whole
    // run: a manager that wakes later does not read the files again.
    if (!manager.SaveAndReadCheckPoints || *filesRead) return;
    const std::optional<fs::path> folder = SnapshotFolder();
    if (!folder) return;
    // Must run before the folder is looked for, since it may be what brings the folder back.
    RecoverInterruptedWrite(*folder);
    if (!FolderExists(*folder)) return;
    *filesRead = true;

    struct Found {
        fs::path path;
        FileName name;
        FileTime time;
    };
    std::vector<Found> found;
    // The text files define the snapshots; a picture without one is ignored.
    for (const fs::path& path : ListFolder(*folder, kTextExtension)) {
        const std::optional<FileName> name = ParseName(path.stem().string());
        const std::optional<FileTime> time = GetFileTime(path);
        if (!name || !time) {
            log::Warn("{} is not a checkpoint snapshot; skipped", path.string());
            continue;
        }
        found.push_back({path, *name, *time});
    }
    // Newest first; snapshots written within one clock tick keep their index order.
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        if (a.time != b.time) return a.time > b.time;
        // ToFileTime keeps whole seconds, so equal times do occur. The lower index was the newer
        // snapshot when the set was written.
        return a.name.index < b.name.index;
    });

    // With no usable file the lists stay as they are, and only the count below is set, to 0.
    if (!found.empty()) {
        manager.checkpointList_.emplace();
        manager.checkpointTimes_.emplace();
        manager.checkpointFiles_.emplace();
        // Sized at once, unlike the lists that grow in the loop, so a picture that fails to load
        // leaves a null in its own slot.
        manager.checkpointTexs_.emplace(found.size());
        for (std::size_t i = 0; i < found.size(); ++i) {
            fs::path image = found[i].path;
            image.replace_extension(kImageExtension);
            // The picture's own size counts; the name's is only what was written.
            (*manager.checkpointTexs_)[i] = LoadScreenshot(image);
            manager.checkpointList_->push_back(ReadLines(found[i].path));
            manager.checkpointFiles_->push_back(found[i].path.string());
            manager.checkpointTimes_->push_back(FromFileTime(found[i].time));
        }
    }
    manager.checkpointCount_ = int(found.size());
    log::Info("=============================== Check Point Count =============================");
    log::Info("{}", manager.checkpointCount_);
    log::Info("===============================================================================");
}

std::optional<CheckpointSnapshotFiles::FileName> CheckpointSnapshotFiles::ParseName(std::string_view stem) {
    const std::vector<std::string_view> parts = SplitText(stem, '_');
    // "0_1280_720" gives index 0, width 1280 and height 720; "0_1280" and "a_1280_720" give none.
    if (parts.size() != 3) return std::nullopt;
    const std::optional<int> index = ParseInt(parts[0]);
    const std::optional<int> width = ParseInt(parts[1]);
    const std::optional<int> height = ParseInt(parts[2]);
    // Blanks are not part of any name this system writes.
    for (std::string_view part : parts) {
        // Digits only, so a sign is refused too, whatever ParseInt makes of it.
        if (part.empty() || part.find_first_not_of("0123456789") != std::string_view::npos)
            return std::nullopt;
    }
    if (!index || !width || !height || *width <= 0 || *height <= 0) return std::nullopt;
    return FileName{*index, *width, *height};
}

FileTime CheckpointSnapshotFiles::ToFileTime(const LocalDateTime& time) {
    std::tm tm{};
    // `std::tm` counts years from 1900 and months from 0: March 2000 becomes 100 and 2.
    tm.tm_year = time.year - 1900;
    tm.tm_mon = time.month - 1;
    tm.tm_mday = time.day;
    tm.tm_hour = time.hour;
    tm.tm_min = time.minute;
    tm.tm_sec = time.second;
    // Lets mktime work out whether daylight saving applies; a fixed 0 would shift summer times by
    // the daylight saving offset where it is in use.
    tm.tm_isdst = -1;
    // A set date is zone-free; the real one is the local calendar.
    const std::time_t seconds = UsesSetDate() ? timegm(&tm) : std::mktime(&tm);
    return std::chrono::system_clock::from_time_t(seconds);
}

LocalDateTime CheckpointSnapshotFiles::FromFileTime(FileTime time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm tm{};
    // Must mirror the choice made in ToFileTime, or times shift by the zone's offset.
    if (UsesSetDate())
        gmtime_r(&seconds, &tm);
    else
        localtime_r(&seconds, &tm);
    // The weekday comes from the C library; ToFileTime does not use it on the way back.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday};
}

}  // namespace sl
