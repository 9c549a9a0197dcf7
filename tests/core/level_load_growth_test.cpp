// The shipped chapters loaded one after another, fifty loads in one process: once every chapter
// has been seen, further loads add no live objects and no heap, so a long game cannot grow.

#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "app/game_setup.h"
#include "platform/scene/engine.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene.h"
#include "platform/storage/log.h"
#include "platform/storage/scratch_folder.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
#define SL_LIVE_HEAP_FROM_SANITIZER 1
#endif
#endif

namespace sl {
namespace {

constexpr int kChapters = 5;
constexpr int kLoads = 50;
// By then each chapter has been loaded once: caches of shapes, clips and texts are full.
constexpr int kWarmLoads = kChapters;
// Frames played after each load: the level's managers have started and its first steps run.
constexpr int kFramesPerLoad = 10;
constexpr double kFrameSeconds = 1.0 / 30;
// Heap that may come and go between two loads of one chapter (log buffers, a grown container
// that settles at another size); a leak of a chapter's objects is megabytes over 45 loads.
constexpr std::size_t kHeapSlackBytes = 512 * 1024;

/// Heap bytes the program holds now; the sanitizer's count when it replaces the allocator, as its
/// quarantine hides freed memory from the resident size.
std::size_t LiveHeapBytes() {
#ifdef SL_LIVE_HEAP_FROM_SANITIZER
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

std::size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * std::size_t(sysconf(_SC_PAGESIZE));
}

struct Sample {
    std::size_t objects = 0, heap = 0, resident = 0;
};

TEST(LevelLoadGrowth, FiftyChapterLoadsGrowNeitherObjectsNorHeap) {
    test::ScratchFolder user;
    log::SetLevel(log::Level::Error);
    GameOptions options;
    options.contentDir = SL_CONTENT_DIR;
    options.userDir = user.Path();
    options.scene = "Level_0";
    options.sound = AudioOutput::Loopback;
    std::unique_ptr<Game> game = CreateEngine(options);
    ASSERT_TRUE(game);
    Engine& engine = game->GetEngine();
    const int errorsBefore = log::ErrorCount();

    Sample warm, last;
    for (int load = 1; load <= kLoads; ++load) {
        // Loads 5 and 50 are both of the last chapter, so they hold the same scene.
        engine.Scenes().LoadScene("Level_" + std::to_string((load - 1) % kChapters));
        for (int frame = 0; frame < kFramesPerLoad; ++frame) engine.RunFrame(kFrameSeconds);
        ASSERT_EQ(log::ErrorCount(), errorsBefore) << "load " << load << " logged an error";
        const Sample now{ObjectTable::Get().LiveCount(), LiveHeapBytes(), ResidentBytes()};
        if (load == kWarmLoads) warm = now;
        if (load == kLoads) last = now;
    }
    std::cout << "after load " << kWarmLoads << ": " << warm.objects << " objects, " << warm.heap
              << " heap bytes, " << warm.resident << " resident bytes\n"
              << "after load " << kLoads << ": " << last.objects << " objects, " << last.heap
              << " heap bytes, " << last.resident << " resident bytes\n";
    EXPECT_LE(last.objects, warm.objects) << "live engine objects grew";
    EXPECT_LE(last.heap, warm.heap + kHeapSlackBytes) << "the heap grew by " << (last.heap - warm.heap);
}

}  // namespace
}  // namespace sl
