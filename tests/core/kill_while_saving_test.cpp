// The process killed at random moments while it saves the store and writes its checkpoint
// snapshots: every next start finds either the old state or the new one, never neither.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "core/files/checkpoint_snapshot_files.h"
#include "core_files_fixture.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"

namespace sl {
namespace {

namespace fs = std::filesystem;

constexpr int kKills = 200;
// The store carries each generation in two keys, a snapshot set in four snapshots: a mixed
// generation would be a torn write.
constexpr const char* kScoreKey = "LevelScore";
constexpr const char* kCheckKey = "Score";

// Death of the process is the case here, not loss of power: on a memory disk, whose syncs cost
// nothing, the 200 runs take seconds rather than minutes.
const bool kOnMemoryDisk = [] {
    if (fs::is_directory("/dev/shm")) setenv("TEST_TMPDIR", "/dev/shm/", 0);
    return true;
}();

class KillWhileSavingTest : public test::CoreFilesFixture {
protected:
    KillWhileSavingTest() { WriteManagerScene("Boot", R"("SaveAndReadCheckPoints": true)"); }

    /// The child: saves generation after generation until it is killed, telling `done` of each.
    [[noreturn]] void SaveForever(int done) {
        Start("Boot");
        for (int generation = 1;; ++generation) {
            for (int i = 0; i < 4; ++i) {
                Prefs().SetInt(kScoreKey, generation);
                Prefs().SetInt(kCheckKey, generation);
                Manager().SaveCheckPoint();
                Frames(1);
            }
            Prefs().Save();
            CheckpointSnapshotFiles::WriteAll(Manager());
            const char byte = 1;
            if (write(done, &byte, 1) != 1) std::_Exit(1);
        }
    }

    /// Starts the child, times two of its generations, and kills it at `fraction` of the next.
    void KillDuring(double fraction) {
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            SaveForever(pipeEnds[1]);
        }
        close(pipeEnds[1]);
        char byte = 0;
        bool saved = read(pipeEnds[0], &byte, 1) == 1;
        const auto first = std::chrono::steady_clock::now();
        saved = saved && read(pipeEnds[0], &byte, 1) == 1;
        const auto cycle = std::chrono::steady_clock::now() - first;
        std::this_thread::sleep_for(std::chrono::duration_cast<std::chrono::microseconds>(cycle * fraction));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(pipeEnds[0]);
        ASSERT_TRUE(saved) << "the saving process ended before it had saved twice";
    }
};

TEST_F(KillWhileSavingTest, EveryStartFindsAWholeState) {
    std::mt19937 random(20261230);
    std::uniform_real_distribution<double> moment(0.0, 1.0);
    for (int kill = 0; kill < kKills; ++kill) {
        KillDuring(moment(random));
        if (HasFatalFailure()) return;

        // The store: whole, not moved aside, and one generation throughout.
        std::unique_ptr<PrefStore> store = PrefStore::Open(user.Path() / Game::kPrefsFile);
        ASSERT_TRUE(store);
        ASSERT_GE(store->GetInt(kScoreKey), 1) << "kill " << kill << ": the store lost its values";
        EXPECT_EQ(store->GetInt(kScoreKey), store->GetInt(kCheckKey)) << "kill " << kill;
        store.reset();

        // The snapshots: four of one generation, read back by a new start.
        Start("Boot");
        const auto& list = Manager().CheckpointList();
        ASSERT_TRUE(list && list->size() == 4) << "kill " << kill << ": snapshots lost";
        std::set<std::string> generations;
        for (const GameManager::Lines& lines : *list) {
            for (const std::string& line : lines) {
                if (line.starts_with("LevelScore:")) generations.insert(line);
            }
        }
        EXPECT_EQ(generations.size(), 1u) << "kill " << kill << ": snapshots of several writes";
        game.reset();  // no quit: a quit would write the snapshots again
        for (const fs::path& left : {user.Path() / "Checkpoints.new", user.Path() / "Checkpoints.old"}) {
            EXPECT_FALSE(fs::exists(left)) << "kill " << kill << ": " << left.filename() << " left behind";
        }
    }
}

}  // namespace
}  // namespace sl
