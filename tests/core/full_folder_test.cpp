// A quit that cannot write into the writable folder, because it is full or read-only: the failure
// is logged, and every file the folder held before is there afterwards, byte for byte.

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "core_files_fixture.h"
#include "platform/storage/log.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"

namespace sl {
namespace {

namespace fs = std::filesystem;

constexpr const char* kScoreKey = "LevelScore";
// Larger than any write the full folder lets through.
constexpr std::size_t kPaddingBytes = 64 * 1024;
constexpr rlim_t kFullFolderBytes = 1;

class FullFolderTest : public test::CoreFilesFixture {
protected:
    FullFolderTest() { WriteManagerScene("Boot", R"("SaveAndReadCheckPoints": true)"); }

    /// Four snapshots and the store, each holding `generation`.
    void PlayGeneration(int generation) {
        for (int i = 0; i < 4; ++i) {
            Prefs().SetInt(kScoreKey, generation);
            Manager().SaveCheckPoint();
            Frames(1);
        }
        Prefs().SetString("Padding", std::string(kPaddingBytes, 'p'));
    }
    /// Every file below the writable folder and its bytes.
    std::map<std::string, std::string> FolderBytes() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(user.Path())) {
            if (entry.is_regular_file())
                files[fs::relative(entry.path(), user.Path()).string()] =
                    ReadFileBytes(entry.path()).value_or("");
        }
        return files;
    }
    /// The generation a new start reads back from the store and from all four snapshots, or -1.
    int GenerationReadBack() {
        game.reset();
        Start("Boot");
        const int stored = Prefs().GetInt(kScoreKey, -1);
        std::set<std::string> snapshots;
        for (const GameManager::Lines& lines :
             Manager().CheckpointList().value_or(std::vector<GameManager::Lines>{}))
            for (const std::string& line : lines)
                if (line.starts_with(std::string(kScoreKey) + ":")) snapshots.insert(line);
        const bool whole =
            Manager().CheckpointList() && Manager().CheckpointList()->size() == 4 &&
            snapshots == std::set<std::string>{std::string(kScoreKey) + ":" + std::to_string(stored)};
        return whole ? stored : -1;
    }
};

/// Runs `quit` while the writable folder `folder` cannot be written.
struct Breakage {
    const char* name;
    void (*whileBroken)(const fs::path& folder, const std::function<void()>& quit);
};

TEST_F(FullFolderTest, AQuitThatCannotWriteIsLoggedAndKeepsEveryFile) {
    const Breakage breakages[] = {
        {"full",
         [](const fs::path&, const std::function<void()>& quit) {
             test::FileSizeLimit limit(kFullFolderBytes);
             quit();
         }},
        {"read-only",
         [](const fs::path& folder, const std::function<void()>& quit) {
             test::ReadOnlyFolder readOnly(folder);
             quit();
         }},
    };
    for (const Breakage& breakage : breakages) {
        SCOPED_TRACE(breakage.name);
        if (std::string(breakage.name) == "read-only") {
            if (test::ReadOnlyFolder probe(user.Path()); probe.Writable()) {
                std::cout << "read-only case skipped: this user may write into read-only folders\n";
                continue;
            }
        }
        Start("Boot");
        PlayGeneration(1);
        game->Quit(kFrameSeconds);
        ASSERT_EQ(GenerationReadBack(), 1);
        const std::map<std::string, std::string> before = FolderBytes();

        PlayGeneration(2);
        lines.clear();
        // The store closing with the game tries its unsaved values once more: still broken then.
        breakage.whileBroken(user.Path(), [&] {
            game->Quit(kFrameSeconds);
            game.reset();
        });
        bool storeLogged = false, snapshotsLogged = false;
        for (const auto& [level, text] : lines) {
            if (level != log::Level::Error) continue;
            storeLogged =
                storeLogged || text.find((user.Path() / Game::kPrefsFile).string()) != std::string::npos;
            snapshotsLogged = snapshotsLogged || text.find("snapshots") != std::string::npos;
        }
        EXPECT_TRUE(storeLogged) << "the failed save of the store was not logged with its file";
        EXPECT_TRUE(snapshotsLogged) << "the failed snapshot write was not logged";
        log::ResetErrorCount();

        EXPECT_EQ(FolderBytes(), before) << "a file was lost, changed or left behind";
        EXPECT_EQ(GenerationReadBack(), 1);
        game->Quit(kFrameSeconds);
        game.reset();
    }
}

}  // namespace
}  // namespace sl
