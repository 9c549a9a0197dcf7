#pragma once
/// Checkpoint snapshots: up to four copies of the progress keys of the store, each with its time
/// and a screenshot, kept newest first on the game manager, written to the "Checkpoints" folder of
/// the writable data folder when the application quits and read back when the manager wakes.
/// Snapshot i is "<i>_<width>_<height>.txt" (its lines; the file's last-write time is the
/// snapshot's time) with "<i>_<width>_<height>.jpg" (its screenshot).

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/clock.h"
#include "platform/scene/routine.h"
#include "platform/storage/files.h"
#include "platform/storage/pref_store.h"

namespace sl {

class GameManager;

class CheckpointSnapshotFiles {
public:
    static constexpr std::string_view kFolder = "Checkpoints";
    static constexpr std::size_t kKeyCount = 86;

    struct SnapshotKey {
        std::string_view name;
        PrefType type;
    };
    /// The keys a snapshot copies, in line order.
    static const std::array<SnapshotKey, kKeyCount>& SnapshotKeys();
    /// One "key:value" line per snapshot key in the store: floats with four decimals.
    static std::vector<std::string> TakeLines(const PrefStore& store);

    /// Takes a snapshot now; its screenshot is grabbed at the end of the frame.
    static void Take(GameManager& manager);
    /// Replaces the folder's snapshots with those in memory (nothing when there are none).
    static void WriteAll(GameManager& manager);
    /// Reads the folder's snapshots, once per run.
    static void ReadAll(GameManager& manager);

    /// "<index>_<width>_<height>"; none for any other name.
    struct FileName {
        int index = 0;
        int width = 0;
        int height = 0;
    };
    static std::optional<FileName> ParseName(std::string_view stem);

    static FileTime ToFileTime(const LocalDateTime& time);
    static LocalDateTime FromFileTime(FileTime time);

private:
    static Routine GrabScreenshot();
};

}  // namespace sl
