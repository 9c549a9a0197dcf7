/*
 * Starts a game over small hand-written text files and checks what its manager component holds a
 * few frames later: settings, pause and quit times, the chosen language, chapter labels and
 * on-screen texts. Each test writes its files first, then starts the scene and runs frames, since
 * the values are filled in only during that run. Lookups such as Manager() and Object() then read
 * the running game. Tests that provoke error logs declare how many before starting. The last test
 * uses the shipped files instead and starts a new game for each language.
 */
#include "core/files/startup_config_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "core/files/text_split.h"
#include "core_files_fixture.h"
#include "platform/scene/clock.h"
#include "platform/ui/text.h"
#include "support/expect_errors.h"

namespace sl {
namespace {

using test::ExpectErrors;

/// Sets the locale environment for one test and puts the old value back.
class ScopedLocale {
public:
    explicit ScopedLocale(const char* value) {
        // The old value is copied into a string before setenv runs, because the pointer from
        // getenv may not survive a change to the environment.
        if (const char* old = std::getenv("LC_ALL")) old_ = old;
        setenv("LC_ALL", value, 1);
    }
    ~ScopedLocale() {
        if (old_.empty())
            unsetenv("LC_ALL");
        else
            setenv("LC_ALL", old_.c_str(), 1);
    }

private:
    std::string old_;
};

class StartupFilesTest : public test::CoreFilesFixture {
protected:
    // The settings are a fragment of JSON members, such as "Language": "", for the manager's entry
    // in the scene. Files the game should read must be written before this call.
    void StartWith(std::string_view settings = {}) {
        WriteManagerScene("Boot", settings);
        Start("Boot");
        Frames(3);
    }
    // Start options are separated by commas and checkpoint labels by bars, so the fixed checkpoint
    // line gives four labels.
    void ShipLanguageFiles(const std::string& language, std::string_view options) {
        WriteContent("Data/" + language + "/UI/GameTitle.txt", "Title of " + language);
        WriteContent("Data/" + language + "/UI/GameStartOptions.txt", options);
        WriteContent("Data/" + language + "/UI/CheckPointSelection.txt", "Saved|Load|Back|None yet");
    }
};

TEST_F(StartupFilesTest, OneSettingLineSetsOnlyThatSetting) {
    WriteContent("GameSettings.txt", "FrameRate:60");
    StartWith();
    EXPECT_EQ(Manager().TargetFrameRate, 60);
    EXPECT_EQ(Time::TargetFrameRate(), 60);
    // A freshly constructed manager supplies the defaults, so the test need not be edited when one
    // of them changes.
    const GameManager defaults;
    EXPECT_EQ(Manager().ShadowDistanceOffset, defaults.ShadowDistanceOffset);
    EXPECT_EQ(Manager().ShowUnpauseDialogues, defaults.ShowUnpauseDialogues);
    EXPECT_EQ(Manager().UpdateInterval, defaults.UpdateInterval);
}

TEST_F(StartupFilesTest, SettingsSkipBadLinesAndStopAtABadNumber) {
    // Flags count only when 1; a line without ':' (the final line feed too) is skipped; a bad
    // number ends the file, keeping what came before it.
    WriteContent("GameSettings.txt",
                 "no colon here\nUpdateInterval:2.5\r\nShowUnpauseDialogues:2\nTestSelectChapter:1:extra\n"
                 "ThresholdMS:fast\nScalingStep:0.5\n");
    StartWith();
    // This line ends in \r\n, so the check also shows that a carriage return does not spoil the
    // number.
    EXPECT_FLOAT_EQ(Manager().UpdateInterval, 2.5f);
    EXPECT_FALSE(Manager().ShowUnpauseDialogues);
    // The line reads TestSelectChapter:1:extra; what follows the second colon does not affect the
    // flag.
    EXPECT_TRUE(Manager().TestSelectChapter);
    // ThresholdMS:fast ends the reading one line earlier, so ScalingStep:0.5 is not applied and
    // the default stays.
    EXPECT_FLOAT_EQ(Manager().ScalingStep, GameManager().ScalingStep);
    EXPECT_TRUE(Logged(log::Level::Warn, "no colon here"));
}

TEST_F(StartupFilesTest, WritableFolderComesFirstAndItsEmptyFileHidesTheShippedOne) {
    WriteContent("GameSettings.txt", "FrameRate:60");
    WriteUser("GameSettings.txt", "FrameRate:45");
    WriteContent("PauseTimes.txt", "1|2");
    WriteUser("PauseTimes.txt", "");
    // Declared before the start because the error is logged during it; the one expected error
    // comes from the empty PauseTimes.txt.
    ExpectErrors errors(1);
    StartWith();
    EXPECT_EQ(Manager().TargetFrameRate, 45);
    // The empty file in the writable folder still wins: there is no falling back to the shipped
    // 1|2.
    EXPECT_FALSE(Manager().PauseTimeList());
    EXPECT_TRUE(Logged(log::Level::Error, "InitPauseTimeList::>+++++++ Error! +++++++"));
}

TEST_F(StartupFilesTest, DialogueTimesKeepFileOrderUpToABadNumber) {
    WriteContent("PauseTimes.txt", "10|60|300\n");
    WriteContent("QuitTimes.txt", "5| 7 |x|9");
    StartWith();
    ASSERT_TRUE(Manager().PauseTimeList());
    EXPECT_EQ(*Manager().PauseTimeList(), (std::vector<float>{10, 60, 300}));
    ASSERT_TRUE(Manager().QuitTimeList());
    // Spaces around 7 are accepted. The x ends the list, so 9 is lost, but the numbers before it
    // are kept rather than the whole list being dropped.
    EXPECT_EQ(*Manager().QuitTimeList(), (std::vector<float>{5, 7}));
}

TEST_F(StartupFilesTest, LanguageChoice) {
    // A device language is matched against the keys, not the values: ChineseSimplified is found
    // although its value is Chinese.
    const GameManager::LanguageTable table{{"English", "English"}, {"ChineseSimplified", "Chinese"}};
    struct Case {
        std::string current, device, expected;
    };
    const Case cases[] = {
        {"", "ChineseSimplified", "ChineseSimplified"},           // the device's, when listed
        {"", "Japanese", "English"},                              // unlisted device language
        {"ChineseTraditional", "English", "ChineseTraditional"},  // a set value stays unchecked
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StartupConfigFiles::ChooseLanguage(c.current, table, c.device), c.expected)
            << c.current << " / " << c.device;
    }
}

TEST_F(StartupFilesTest, LanguageListChoosesTheDeviceLanguageAndLoadsItsTexts) {
    // The device language comes from the locale, here ChineseSimplified for zh_CN, so it has to be
    // set before the scene starts.
    ScopedLocale locale("zh_CN.UTF-8");
    // Bad lines are skipped: no ':', a key that is not a plain name, a repeated key.
    WriteContent("Localization.txt",
                 "English:English\r\nChineseSimplified:Chinese\r\njunk\n../Secret:x\nEnglish:Again\n");
    ShipLanguageFiles("ChineseSimplified", "New,Continue,Quit");
    // The empty Language leaves the choice to the device language, and GameTitle names the object
    // whose Text receives the title.
    WriteScene("Boot", R"({"version": 1, "objects": [
      {"name": "Game", "components": [{"type": "GameManager", "Language": "", "GameTitle": "Title"}]},
      {"name": "Title", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]})");
    int inited = 0;
    Start("Boot");
    // The manager exists only after Start, and the event fires while the frames run, so the
    // handler has to be added between the two.
    Manager().OnGameSettingsInited.Add([&] { ++inited; });
    Frames(4);

    EXPECT_EQ(Manager().Language, "ChineseSimplified");
    ASSERT_TRUE(Manager().LanguageSupported());
    // The first English line wins over the later English:Again, and neither junk nor ../Secret
    // leaves an entry.
    EXPECT_EQ(*Manager().LanguageSupported(),
              (GameManager::LanguageTable{{"English", "English"}, {"ChineseSimplified", "Chinese"}}));
    ASSERT_TRUE(Manager().StartOptionsMenu());
    EXPECT_EQ(*Manager().StartOptionsMenu(), (GameManager::Lines{"New", "Continue", "Quit"}));
    EXPECT_EQ(inited, 1);
    ASSERT_TRUE(Manager().CheckpointSelectMenu());
    EXPECT_EQ(Manager().CheckpointSelectMenu()->size(), 4u);
    EXPECT_EQ(Object("Title").GetComponent<Text>()->GetText(), "Title of ChineseSimplified");
    EXPECT_TRUE(Logged(log::Level::Info, "The SystemLanguage is : ChineseSimplified"));
}

TEST_F(StartupFilesTest, WithoutALanguageListNoLanguageTextIsRead) {
    RemoveContent("Localization.txt");
    ExpectErrors errors(1);
    StartWith(R"("Language": "")");
    EXPECT_TRUE(Logged(log::Level::Error, "InitLocalizationSettings::>+++++++ Error! +++++++"));
    // Without a list the device language is not taken over either, so the key stays empty and no
    // start options are loaded.
    EXPECT_EQ(Manager().Language, "");
    EXPECT_FALSE(Manager().StartOptionsMenu());
}

TEST_F(StartupFilesTest, ALanguageKeyThatLeavesItsFolderIsRefused) {
    // Data/../Secret/UI would lead to this file, which really exists. If the key were simply
    // pasted into the path, the menu would hold "Leaked", so its absence shows a refusal and not
    // just a missing file.
    WriteContent("Secret/UI/GameStartOptions.txt", "Leaked");
    // Three per-language loaders refuse the key.
    ExpectErrors errors(3);
    StartWith(R"("Language": "../Secret")");
    EXPECT_FALSE(Manager().StartOptionsMenu());
}

TEST_F(StartupFilesTest, ChapterLabelsPerLanguage) {
    WriteContent("ChapterSelection.txt", "English:One|Two\r\nChineseSimplified:一|二|三\nEnglish:Again\n");
    StartWith();
    ASSERT_TRUE(Manager().SceneSelectionMenu);
    // The repeated English line is ignored, the carriage return does not become part of "Two", and
    // languages may have different numbers of labels at this stage.
    const GameManager::LabelTable expected{{"English", {"One", "Two"}},
                                           {"ChineseSimplified", {"一", "二", "三"}}};
    EXPECT_EQ(*Manager().SceneSelectionMenu, expected);
}

TEST_F(StartupFilesTest, ResearchCompanyTextsSplitLinesAtHashes) {
    WriteContent("Data/English/UI/ResearchCompany.txt", "Intro:two#words\r\nNobody:skipped\n");
    WriteManagerScene("Boot", R"("Language": "English")");
    WriteScene("ResearchCompany", R"({"version": 1, "objects": [
      {"name": "Texts", "tag": "Localization", "children": [
        {"name": "Intro", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "old"}]}]}]})");
    // The ResearchCompany scene has no manager of its own, so Boot runs first to set the language
    // whose folder the texts come from.
    Start("Boot");
    Frames(2);
    GetEngine().Scenes().LoadScene("ResearchCompany");
    Frames(3);
    // The colon separates the object's name from its text, the hash becomes a line break and the
    // trailing carriage return is dropped. Nobody matches no object, which gives only a warning.
    EXPECT_EQ(Object("Texts/Intro").GetComponent<Text>()->GetText(), "two\nwords");
    EXPECT_TRUE(Logged(log::Level::Warn, "Nobody"));
}

// The shipped files in each shipped language give the screens what they count on: nine start
// options, four checkpoint-menu labels, the same chapters in every language, ascending thresholds,
// and "name:text" lines for the research company and the save panel.
TEST_F(StartupFilesTest, ShippedFilesParseAsTheScreensExpectInEveryLanguage) {
    for (const char* file : {"GameSettings.txt", "Localization.txt", "PauseTimes.txt", "QuitTimes.txt",
                             "ChapterSelection.txt", "Data"})
        UseShipped(file);
    for (const std::string language : {"English", "ChineseSimplified"}) {
        SCOPED_TRACE(language);
        // Drops the log of the previous language, so that the level check at the end of the pass
        // concerns this language alone.
        lines.clear();
        WriteManagerScene("Boot", R"("Language": ")" + language + R"(")");
        Start("Boot");
        Frames(3);
        const GameManager& manager = Manager();
        ASSERT_TRUE(manager.LanguageSupported() &&
                    StartupConfigFiles::ListsLanguage(*manager.LanguageSupported(), language));
        ASSERT_TRUE(manager.StartOptionsMenu() && manager.CheckpointSelectMenu() &&
                    manager.SceneSelectionMenu);
        EXPECT_EQ(manager.StartOptionsMenu()->size(), 9u);
        EXPECT_EQ(manager.CheckpointSelectMenu()->size(), 4u);
        for (const auto& [key, labels] : *manager.SceneSelectionMenu)
            EXPECT_EQ(labels.size(), manager.SceneSelectionMenu->at("English").size()) << key;
        EXPECT_TRUE(manager.SceneSelectionMenu->contains(language));
        // The pointers lead to the optional lists themselves, so one loop can check that each list
        // is present, not empty and in order; equal neighbours would pass.
        for (const auto* times : {&manager.PauseTimeList(), &manager.QuitTimeList()}) {
            ASSERT_TRUE(*times && !(*times)->empty());
            EXPECT_TRUE(std::is_sorted((*times)->begin(), (*times)->end()));
        }
        for (const char* text : {"ResearchCompany.txt", "SaveGame.txt"}) {
            const std::optional<std::string> body =
                ReadTextFile(content.Path() / "Data" / language / "UI" / text);
            ASSERT_TRUE(body) << text;
            for (std::string_view line : SplitText(*body, '\n')) {
                const std::vector<std::string_view> parts = SplitText(line, ':');
                // Two parts mean exactly one colon, so a text containing a colon of its own would
                // fail here.
                EXPECT_EQ(parts.size(), 2u) << text << ": " << line;
                EXPECT_EQ(line.find('\r'), std::string_view::npos) << text;
            }
        }
        // Even a warning fails the test, as the shipped files should load without complaint.
        for (const Line& line : lines) EXPECT_LT(line.level, log::Level::Warn) << line.text;
        // The game is shut down and released here so that the next language starts from a new one.
        game->Quit(kFrameSeconds);
        game.reset();
    }
}

}  // namespace
}  // namespace sl
