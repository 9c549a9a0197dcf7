// The networking code's small library.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "fake_peer.h"
#include "online/extend.h"
#include "online/http_downloader.h"
#include "online/nrandom.h"
#include "online_fixture.h"
#include "platform/storage/scratch_folder.h"
#include "platform/ui/color_tween.h"
#include "platform/ui/text.h"

namespace sl::test {
namespace {

TEST(Extend, RoundsAndJoinsAsDocumented) {
    EXPECT_EQ(Extend::RoundTo(7.4f, 5), 5);
    EXPECT_EQ(Extend::RoundTo(7.5f, 5), 10);
    // Halves go up, as 7.5 to 10 shows, but this is not rounding to the nearest multiple below
    // zero, which would give -5. The results fit adding half a multiple and cutting toward zero:
    // -7.4 + 2.5 is -4.9, which holds no whole five.
    EXPECT_EQ(Extend::RoundTo(-7.4f, 5), 0);
    EXPECT_EQ(Extend::RoundTo(3, 0), 3) << "a zero multiple divides nothing";
    EXPECT_EQ(Extend::RoundInto(4, {1, 7, 3}), 3);
    // Both members are 2 away, and the earlier one wins. With an empty list, as below, the value
    // itself comes back.
    EXPECT_EQ(Extend::RoundInto(5, {3, 7}), 3);
    EXPECT_EQ(Extend::RoundInto(4, {}), 4);
    EXPECT_EQ(Extend::To_String(std::vector<std::string>{"a", "b", "c"}, ","), "a,b,c");
    // For a map the second separator follows every entry, the last one included. The list above
    // has its separator only between items.
    EXPECT_EQ(Extend::To_String(std::map<int, std::string>{{1, "x"}}, ":", ";"), "(1:x);");
}

TEST(Extend, ListHelpersGuardEmptyLists) {
    std::vector<int> empty;
    EXPECT_FALSE(Extend::Random(empty, 5));
    // An empty list has one possible position, so the result does not depend on chance.
    Extend::Insert_Random(empty, 9, 7);
    EXPECT_EQ(empty, std::vector<int>{9});
    std::vector<int> list{1, 2, 3, 4};
    // The last argument is the size to stop at: four items become two.
    Extend::RemoveUtilLast(list, 5, 2);
    EXPECT_EQ(list.size(), 2u);
    Extend::RemoveUtilLast(list, 5, -1);
    EXPECT_TRUE(list.empty()) << "removing below zero stops at an empty list";
    // The items are compared by their squares 9, 4 and 4. The result is the item, -2, not its
    // square.
    EXPECT_EQ(Extend::FindMin(std::vector<int>{3, -2, -2}, [](int v) { return v * v; }), 3 * 0 + -2);
    // A result other than 0 puts the item in the first list. Both lists keep the original order.
    auto [odd, even] = Extend::Sperate(std::vector<int>{1, 2, 3}, [](int v) { return v % 2; });
    EXPECT_EQ(odd, (std::vector<int>{1, 3}));
    EXPECT_EQ(even, std::vector<int>{2});
    // Each key is repeated as often as its count. To_Dict() below is the inverse, except that the
    // order within the list is lost.
    EXPECT_EQ(Extend::To_List(std::map<char, int>{{'a', 2}, {'b', 1}}), (std::vector<char>{'a', 'a', 'b'}));
    EXPECT_EQ(Extend::To_Dict(std::vector<char>{'a', 'b', 'a'}), (std::map<char, int>{{'a', 2}, {'b', 1}}));
}

TEST(Extend, WeightedChoiceNeverTakesAZeroWeightAndRefusesNoWeight) {
    // A fixed seed makes the 400 draws the same on each run, so the comparisons below cannot fail
    // by chance. Weights of 1 and 3 put the expected counts near 100 and 300.
    NRandom::Current().Fill(7);
    std::map<std::string, int> weights{{"a", 1}, {"b", 0}, {"c", 3}};
    std::map<std::string, int> taken;
    for (int i = 0; i < 400; ++i) ++taken[*Extend::Random_ByWeight(weights)];
    // Uses count() because indexing the map with "b" would insert the very entry that must be
    // missing.
    EXPECT_EQ(taken.count("b"), 0u);
    EXPECT_GT(taken["c"], taken["a"]);
    EXPECT_GT(taken["a"], 0);
    EXPECT_FALSE(Extend::Random_ByWeight(std::map<std::string, int>{}));
    // Weights that add up to 0 leave nothing to choose, just as an empty map does.
    EXPECT_FALSE(Extend::Random_ByWeight(std::map<std::string, int>{{"z", 0}}));
    // The upper bound is excluded, so a range of 1 has 0 as its single value.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(NRandom::Range(1), 0);
}

TEST(NRandom, AFilledSeedRepeats) {
    NRandom one, two;
    one.Fill(42);
    two.Fill(42);
    // The copy takes the filled state along. Next() draws from whichever generator is current, so
    // the second must be installed before its numbers are compared.
    NRandom::SetCurrent(std::make_shared<NRandom>(one));
    std::vector<int> first{NRandom::Next(), NRandom::Next()};
    NRandom::SetCurrent(std::make_shared<NRandom>(two));
    EXPECT_EQ(first, (std::vector<int>{NRandom::Next(), NRandom::Next()}));
}

TEST(DictionaryEx, WalksAtMostMaxCountAndAnEmptyActionDoesNothing) {
    const std::map<std::string, int> dic{{"a", 1}, {"b", 2}, {"c", 3}};
    std::string keys;
    DictionaryEx::ForeachKey(
        dic, [&](const std::string& k) { keys += k; }, 2);
    // The map walks in key order, so a limit of 2 leaves out "c".
    EXPECT_EQ(keys, "ab");
    int sum = 0;
    DictionaryEx::ForeachValue(
        dic, [&](int v, int times) { sum += v * times; }, 10, 5);
    // (1 + 2 + 3) * 10 is 60. The limit of 5 is larger than the map and has no effect.
    EXPECT_EQ(sum, 60);
    // Calling an empty std::function throws, so getting past these two lines shows that it was not
    // called.
    DictionaryEx::Foreach(dic, std::function<void(const std::string&, int)>(), 3);
    DictionaryEx::ForeachValue(dic, std::function<void(int, int)>(), 1, 3);
}

// The waits below advance with the frames, so even these tests need a running scene, though an
// empty one.
class Waits : public OnlineGame {
protected:
    void SetUp() override { StartScene("Empty", R"({"name": "Nothing"})"); }
};

TEST_F(Waits, WaitUntilCompletesOnlyOnceItsConditionHolds) {
    // A condition that already holds completes the task without a frame, and so does having no
    // condition at all.
    EXPECT_TRUE(Extend::WaitUntil([] { return true; }, 10).IsDone());
    EXPECT_TRUE(Extend::WaitUntil({}, 10).IsDone());

    bool ready = false;
    int tests = 0;
    // The comma counts the test first and then returns the flag.
    Task<> task = Extend::WaitUntil([&] { return ++tests, ready; }, 10);
    Frames(3);
    EXPECT_FALSE(task.IsDone());
    // One test at the call and one in each of the three frames make 4.
    EXPECT_LE(tests, 4) << "tested more than once a frame";
    ready = true;
    Frames(1);
    EXPECT_TRUE(task.IsDone());

    Task<> failing = Extend::WaitUntil([&]() -> bool { throw std::runtime_error("boom"); }, 10);
    // The exception does not leave WaitUntil() itself: it is kept in the task, which is faulted at
    // once because the first test happens during the call.
    EXPECT_TRUE(failing.IsFaulted());
    bool called = false;
    Extend::OnComplet(failing, std::function<void()>([&] { called = true; }));
    EXPECT_FALSE(called) << "a failed task skips its action";
}

TEST_F(Waits, InvokeWaitsItsTimeOnTheFrameClock) {
    bool called = false;
    Extend::Invoke([&] { called = true; }, 100);
    Frames(2);  // 67 ms
    EXPECT_FALSE(called);
    // Four frames make about 133 ms, which is past the 100.
    Frames(2);
    EXPECT_TRUE(called);
}

TEST_F(Waits, DoOnlyColorKeepsTheAlphaOfEveryStep) {
    StartScene("Tint", R"({"name": "Label", "components": [{"type": "Text"}]})");
    Text& text = *Object("Label").GetComponent<Text>();
    text.SetColor({1, 1, 1, 0.5f});
    ASSERT_TRUE(Extend::DoOnlyColor(text, {0, 0, 0, 1}, 1.0f));
    Frames(2);
    // Changes the alpha in the middle of the tween and writes the other channels back as they are.
    // A tween that stored the alpha at its start would put 0.5 back, and one that used its target
    // would move toward 1.
    text.SetColor({text.GetColor().r, text.GetColor().g, text.GetColor().b, 0.25f});
    Frames(2);
    EXPECT_LT(text.GetColor().r, 1.0f) << "the colour moves";
    EXPECT_FLOAT_EQ(text.GetColor().a, 0.25f) << "an alpha changed during the tween was overwritten";
}

TEST(HttpDownloader, RefusesNamesThatLeaveTheFolder) {
    struct Case {
        const char* url;
        const char* name;
    };
    // An empty name means refused. The backslash case counts as well, although a backslash is an
    // ordinary file name character on Linux.
    for (const Case& c : std::vector<Case>{{"http://h/a.png", "a.png"},
                                           {"http://h/dir/", ""},
                                           {"http://h/..", ""},
                                           {"http://h/.", ""},
                                           {"http://h/a\\..\\b", ""}})
        EXPECT_EQ(HttpDownloader::TargetName(c.url), c.name) << c.url;
}

TEST(HttpDownloader, FetchesIntoTheFolderThroughATemporaryBesideIt) {
    ScratchFolder scratch;
    const std::filesystem::path source = scratch.Path() / "a.png";
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the download is tried.
    std::ofstream(source) << "secret";
    const std::filesystem::path folder = scratch.Path() / "F";
    // Only web addresses are fetched.
    HttpDownloader::HttpDownload(std::any(DownLoaderEnum("file://" + source.string(), folder.string())));
    EXPECT_FALSE(std::filesystem::exists(folder / "a.png")) << "a local file was fetched";

    FakePeer server;
    // The download keeps this thread busy until it is finished, so the peer has to answer from
    // another one.
    std::thread answer([&] {
        if (!server.Accept()) return;
        server.Received();
        // The length of 7 matches "picture", so the body is known to be complete.
        server.Write("HTTP/1.0 200 OK\r\nContent-Length: 7\r\n\r\npicture");
        server.Close();
    });
    // A trailing slash still names the folder F.
    HttpDownloader::HttpDownload(std::any(DownLoaderEnum(
        "http://127.0.0.1:" + std::to_string(server.Port()) + "/a.png", folder.string() + "/")));
    answer.join();
    // With "F/" taken literally, the folder beside it would come out as F/temp. It has to be a
    // sibling of F.
    EXPECT_FALSE(std::filesystem::exists(folder / "temp")) << "the temporary folder went inside the target";
    std::ifstream got(folder / "a.png");
    std::string text;
    got >> text;
    EXPECT_EQ(text, "picture");
    EXPECT_TRUE(std::filesystem::is_directory(scratch.Path() / "temp"));
    // The temporary file is gone once the download has its final name, while the folder that held
    // it stays.
    EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "temp" / "F.temp"));
    // A path joined with backslashes would show up here as a single entry with a backslash in its
    // name.
    for (const auto& entry : std::filesystem::directory_iterator(scratch.Path()))
        EXPECT_EQ(entry.path().filename().string().find('\\'), std::string::npos) << entry.path();
}

}  // namespace
}  // namespace sl::test
