/*
 * Tests the preference store for typed reads, exact round trips and survival of damaged files,
 * failed saves and a killed process. Values live in memory until Save or closing writes them, so
 * many tests open the same path a second time to see what is really on disk. The crash test goes
 * further: it forks a child that saves without pause, kills it at varied moments and checks that
 * the file holds one whole generation.
 */
#include "platform/storage/pref_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <limits>
#include <random>
#include <thread>

#include "scratch_folder.h"
#include "support/expect_errors.h"

namespace sl {
namespace {

using testing::HasSubstr;

TEST(PrefStore, ReadsGiveTheStoredValueOnlyForItsOwnType) {
    test::ScratchFolder folder;
    auto store = PrefStore::Open(folder / "prefs.db");
    store->SetInt("i", 7);
    store->SetFloat("f", 2.5f);
    store->SetString("s", "text");
    store->SetString("empty", "");

    struct Case {
        const char* key;
        int32_t asInt;
        float asFloat;
        const char* asString;
        std::optional<PrefType> type;
    };
    // Asking for the wrong type gives the caller's default, never a conversion: "i" read as a
    // float is -1 and not 7. The key "empty" separates a stored empty string from a missing one,
    // which would read as "default".
    const Case cases[] = {
        {"i", 7, -1.0f, "default", PrefType::Int},       {"f", -1, 2.5f, "default", PrefType::Float},
        {"s", -1, -1.0f, "text", PrefType::String},      {"empty", -1, -1.0f, "", PrefType::String},
        {"missing", -1, -1.0f, "default", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store->GetInt(c.key, -1), c.asInt);
        EXPECT_EQ(store->GetFloat(c.key, -1.0f), c.asFloat);
        EXPECT_EQ(store->GetString(c.key, "default"), c.asString);
        EXPECT_EQ(store->HasKey(c.key), c.type.has_value());
        EXPECT_EQ(store->TypeOf(c.key), c.type);
    }
    EXPECT_EQ(store->GetInt("missing"), 0);
    EXPECT_EQ(store->GetFloat("missing"), 0.0f);
    EXPECT_EQ(store->GetString("missing"), "");
}

TEST(PrefStore, WritesReplaceValuesAndTypes) {
    test::ScratchFolder folder;
    auto store = PrefStore::Open(folder / "prefs.db");
    store->SetInt("k", 1);
    store->SetInt("k", 2);
    EXPECT_EQ(store->GetInt("k"), 2);

    // A key has one value of one type, so writing the float removes the int.
    store->SetFloat("k", 1.5f);
    EXPECT_EQ(store->GetInt("k", -1), -1);
    EXPECT_EQ(store->GetFloat("k"), 1.5f);

    store->SetString("other", "x");
    EXPECT_EQ(store->Keys(), (std::vector<PrefKey>{{"k", PrefType::Float}, {"other", PrefType::String}}));

    store->DeleteKey("k");
    // Deleting a key that was never set does nothing.
    store->DeleteKey("never-set");
    EXPECT_FALSE(store->HasKey("k"));
    EXPECT_EQ(store->Keys(), (std::vector<PrefKey>{{"other", PrefType::String}}));
}

TEST(PrefStore, SaveAndReopenGiveBackEveryValueExactly) {
    test::ScratchFolder folder;
    const std::vector<int32_t> ints = {0, -1, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()};
    const std::vector<float> floats = {0.1f,
                                       1.0f / 3.0f,
                                       -0.0f,
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity(),
                                       std::numeric_limits<float>::quiet_NaN()};
    const std::vector<std::string> strings = {"", "plain", "日本語 ✓ Ärger 🎮",
                                              "bytes \x01\x7f\xfe\xff not UTF-8", std::string(1 << 20, 'x')};
    {
        auto store = PrefStore::Open(folder / "prefs.db");
        for (size_t i = 0; i < ints.size(); ++i) store->SetInt(fmt::format("int{}", i), ints[i]);
        for (size_t i = 0; i < floats.size(); ++i) store->SetFloat(fmt::format("float{}", i), floats[i]);
        for (size_t i = 0; i < strings.size(); ++i) store->SetString(fmt::format("text{}", i), strings[i]);
        store->SetInt("ключ 鍵", 5);
        ASSERT_TRUE(store->Save());
    }
    auto store = PrefStore::Open(folder / "prefs.db");
    // The extra one is the key with the non-ASCII name.
    EXPECT_EQ(store->Keys().size(), ints.size() + floats.size() + strings.size() + 1);
    for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(store->GetInt(fmt::format("int{}", i), 99), ints[i]);
    for (size_t i = 0; i < floats.size(); ++i) {
        const std::string key = fmt::format("float{}", i);
        // Without this check a lost key could hide behind the default value of 0.
        ASSERT_EQ(store->TypeOf(key), PrefType::Float) << key;
        const float back = store->GetFloat(key);
        // NaN never equals itself, so it gets its own test. The others are compared by their bits,
        // because -0.0 == 0.0 would hide a lost sign.
        if (std::isnan(floats[i]))
            EXPECT_TRUE(std::isnan(back)) << key;
        else
            EXPECT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(floats[i])) << key;
    }
    for (size_t i = 0; i < strings.size(); ++i)
        EXPECT_EQ(store->GetString(fmt::format("text{}", i)), strings[i]);
    EXPECT_EQ(store->GetInt("ключ 鍵"), 5);
}

TEST(PrefStore, UnsavedChangesAreSavedWhenTheStoreCloses) {
    test::ScratchFolder folder;
    {
        auto store = PrefStore::Open(folder / "prefs.db");
        store->SetInt("a", 1);
        store->SetString("b", "x");
        ASSERT_TRUE(store->Save());
        // Left unsaved on purpose; closing the store at the end of the block has to write it.
        store->SetInt("a", 2);
    }
    {
        auto store = PrefStore::Open(folder / "prefs.db");
        EXPECT_EQ(store->GetInt("a"), 2);
        // Takes effect in memory at once and reaches the file when this store closes, which the
        // reopening below confirms.
        store->DeleteAll();
        EXPECT_TRUE(store->Keys().empty());
        EXPECT_FALSE(store->HasKey("b"));
    }
    EXPECT_TRUE(PrefStore::Open(folder / "prefs.db")->Keys().empty());
}

/// A saved store of several pages, cut after its first page.
std::string TruncatedSave(const std::filesystem::path& path) {
    {
        // The values alone take 200 * 100 = 20000 bytes, so a cut at 4096 is sure to lose data.
        // The block closes the store, and thereby saves it, before the file is read.
        auto store = PrefStore::Open(path);
        for (int i = 0; i < 200; ++i) store->SetString(fmt::format("key{}", i), std::string(100, 'v'));
    }
    return ReadFileBytes(path).value_or("").substr(0, 4096);
}

TEST(PrefStore, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::string content;
    };
    test::ScratchFolder source;
    // An empty file counts as damaged too, unlike a missing one. The cut file begins like a real
    // store, so looking at its start is not enough to find the damage.
    const Case cases[] = {
        {"text", "this is not a store at all\n"},
        {"empty file", ""},
        {"cut short", TruncatedSave(source / "whole.db")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchFolder folder;
        const auto path = folder / "prefs.db";
        ASSERT_TRUE(WriteFileAtomic(path, c.content));
        test::LogCapture capture;
        auto store = PrefStore::Open(path);
        EXPECT_TRUE(store->Keys().empty());

        const std::vector<std::filesystem::path> files = ListFolder(folder.Path());
        // A single file means that the damaged one was renamed and that opening has not yet
        // created a new one under the old name.
        ASSERT_EQ(files.size(), 1u);
        EXPECT_THAT(files[0].filename().string(), testing::StartsWith("prefs.db.damaged-"));
        // The damaged bytes must survive untouched, so that someone can still try to recover them.
        EXPECT_EQ(ReadFileBytes(files[0]), c.content);
        ASSERT_EQ(capture.At(log::Level::Warn).size(), 1u);
        EXPECT_THAT(capture.At(log::Level::Warn)[0], HasSubstr(path.string()));

        // The store is fully usable after the damage, and its save goes to the original path.
        store->SetInt("after", 1);
        ASSERT_TRUE(store->Save());
        EXPECT_EQ(PrefStore::Open(path)->GetInt("after"), 1);
    }
}

TEST(PrefStore, SecondDamagedFileGetsItsOwnAsideName) {
    test::ScratchFolder folder;
    const auto path = folder / "prefs.db";
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(WriteFileAtomic(path, fmt::format("garbage {}", i)));
        // The store is dropped at once, so the second round finds the path free for new garbage.
        // Had both asides used one name, the first would have been overwritten.
        PrefStore::Open(path);
    }
    const std::vector<std::filesystem::path> files = ListFolder(folder.Path());
    ASSERT_EQ(files.size(), 2u);
    EXPECT_NE(ReadFileBytes(files[0]), ReadFileBytes(files[1]));
}

/// A save while the result of `makeBroken` lives must fail alone: the file keeps the last save
/// and the values stay in memory for the next try.
template <class Breakage>
void ExpectFailedSaveKeepsPreviousSave(const test::ScratchFolder& folder, Breakage makeBroken) {
    const auto path = folder / "prefs.db";
    auto store = PrefStore::Open(path);
    store->SetInt("a", 1);
    ASSERT_TRUE(store->Save());
    store->SetInt("a", 2);
    // Makes the new save larger than the 16 KiB limit that the full-disk test sets.
    store->SetString("big", std::string(64 * 1024, 'b'));
    {
        test::LogCapture capture;
        test::ExpectErrors errors(1);
        {
            // The breakage ends with this inner block, so the checks and the second save below run
            // under normal conditions.
            auto broken = makeBroken();
            EXPECT_FALSE(store->Save());
        }
        ASSERT_EQ(capture.At(log::Level::Error).size(), 1u);
        EXPECT_THAT(capture.At(log::Level::Error)[0], HasSubstr(path.string()));
    }
    EXPECT_EQ(store->GetInt("a"), 2);
    // Opened beside the live store to read the file itself: it must still say 1 while memory says
    // 2.
    EXPECT_EQ(PrefStore::Open(path)->GetInt("a"), 1);
    EXPECT_EQ(ListFolder(folder.Path()).size(), 1u) << "a temporary file was left behind";

    // The same store must be able to save again once the cause is gone, without its values being
    // set anew.
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(PrefStore::Open(path)->GetInt("a"), 2);
}

TEST(PrefStore, SaveOnAFullDiskFailsAndKeepsThePreviousSave) {
    test::ScratchFolder folder;
    ExpectFailedSaveKeepsPreviousSave(folder,
                                      [] { return std::make_unique<test::FileSizeLimit>(16 * 1024); });
}

TEST(PrefStore, SaveInAReadOnlyFolderFailsAndKeepsThePreviousSave) {
    test::ScratchFolder folder;
    // Some users, such as root, may write regardless of the folder's permissions, and then no save
    // would fail. The probe lives just for this if statement, because the helper's first save
    // needs a writable folder again.
    if (test::ReadOnlyFolder probe(folder.Path()); probe.Writable())
        GTEST_SKIP() << "this user may write into read-only folders";
    ExpectFailedSaveKeepsPreviousSave(folder,
                                      [&] { return std::make_unique<test::ReadOnlyFolder>(folder.Path()); });
}

TEST(PrefStore, StoreBelowAFileStartsEmptyAndFailsEachSave) {
    test::ScratchFolder folder;
    ASSERT_TRUE(WriteFileAtomic(folder / "file", "x"));
    // Declared before the store and so destroyed after it, which lets the error from the save at
    // closing still be counted.
    test::ExpectErrors errors(2);  // the save, then the one at closing
    test::LogCapture capture;
    auto store = PrefStore::Open(folder / "file" / "prefs.db");
    // A path that cannot exist is not a damaged file, so nothing is reported as moved aside.
    EXPECT_TRUE(capture.At(log::Level::Warn).empty());
    store->SetInt("a", 1);
    EXPECT_FALSE(store->Save());
    EXPECT_EQ(store->GetInt("a"), 1);
}

constexpr int kKills = 20;
constexpr int kKeys = 50;
constexpr auto kLongestRun = std::chrono::milliseconds(25);

/// Saves ever newer generations, each key holding the generation, until it is killed.
[[noreturn]] void SaveGenerationsForever(const std::filesystem::path& path, int writeEnd) {
    auto store = PrefStore::Open(path);
    // Continues from the last saved generation, so the numbers keep rising from one child to the
    // next.
    int generation = store->GetInt("generation");
    const char ready = 'r';
    // Sent once the store is open, so the parent's delay is spent on saving and not on starting
    // up.
    if (::write(writeEnd, &ready, 1) != 1) ::_exit(2);
    for (;;) {
        ++generation;
        for (int k = 0; k < kKeys; ++k) store->SetInt(fmt::format("key{}", k), generation);
        // Varying sizes move the end of the file between saves.
        store->SetString("text", std::string(static_cast<size_t>(generation % 7) * 3000, 't'));
        // All the values change in memory first and reach the file in the one Save below, so a
        // file that mixes generations would mean a torn save.
        store->SetInt("generation", generation);
        if (!store->Save()) ::_exit(3);
    }
}

/// The generation the file holds, or -1 when it holds no complete one.
int CompleteGeneration(const std::filesystem::path& path) {
    auto store = PrefStore::Open(path);
    const int generation = store->GetInt("generation", -1);
    // The two extra keys are "text" and "generation". A store that was found damaged starts empty
    // and fails here.
    if (store->Keys().size() != kKeys + 2) return -1;
    for (int k = 0; k < kKeys; ++k)
        if (store->GetInt(fmt::format("key{}", k), -1) != generation) return -1;
    // The size follows from the generation: 6 gives 18000 bytes, 7 gives none.
    if (store->GetString("text").size() != static_cast<size_t>(generation % 7) * 3000) return -1;
    return generation;
}

TEST(PrefStore, KilledWhileSavingLeavesTheOldOrTheNewState) {
    test::ScratchFolder folder;
    const auto path = folder / "prefs.db";
    {
        // Writes a complete generation 0, with the empty text that 0 % 7 calls for, so a child
        // killed before its first save still leaves a state that passes.
        auto store = PrefStore::Open(path);
        for (int k = 0; k < kKeys; ++k) store->SetInt(fmt::format("key{}", k), 0);
        store->SetString("text", "");
        store->SetInt("generation", 0);
    }
    // A fixed seed repeats the same delays, from 0 to 25000 microseconds, in each run. Where a
    // kill lands within a save still varies.
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> delayMicroseconds(0, static_cast<int>(kLongestRun.count() * 1000));
    int lastGeneration = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            SaveGenerationsForever(path, pipeEnds[1]);
        }
        ::close(pipeEnds[1]);  // so that a child dying early ends the read
        char ready = 0;
        // Blocks until the child reports ready. If the child dies first, the pipe closes and the
        // read returns 0.
        const ssize_t got = ::read(pipeEnds[0], &ready, 1);
        ::close(pipeEnds[0]);
        // Stops a child that never reported before the assertion below leaves the test.
        if (got != 1) ::kill(child, SIGKILL);
        ASSERT_EQ(got, 1) << "the saving child did not start";
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The child must have ended by the signal. A normal exit means that its ready byte or one
        // of its saves failed.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself, status " << status;

        const int generation = CompleteGeneration(path);
        // Catches two faults at once: -1 for an incomplete state, and a lower number for a
        // finished save that was lost.
        ASSERT_GE(generation, lastGeneration) << "after kill " << kill;
        lastGeneration = generation;
    }
    // Guards against a hollow pass in which all the kills came before the first save and the file
    // stayed at generation 0.
    EXPECT_GT(lastGeneration, 0) << "no save finished before a kill";
}

}  // namespace
}  // namespace sl
