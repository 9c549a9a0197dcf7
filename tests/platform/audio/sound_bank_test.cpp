/*
 * Feeds event JSON to SoundBank::Parse and checks the result. A good file yields a bank whose
 * left-out fields hold defaults; a bad one yields no bank at all, plus an error for each problem
 * found. The content folder's own events.json is parsed too, since other code looks its volume
 * parameters up by name.
 */
#include "platform/audio/sound_bank.h"

#include <gtest/gtest.h>

#include "platform/storage/files.h"
#include "platform/storage/scratch_folder.h"
#include "support/expect_errors.h"

namespace sl::test {
namespace {

TEST(SoundBanks, ReadEventsWithTheirDefaults) {
    // If parsing fails, the empty bank makes the assertion on "Splash" fail, rather than an empty
    // optional being read.
    const SoundBank bank = SoundBank::Parse(R"({ "version": 1,
        "parameters": { "MusicVoloum": {} },
        "events": { "Splash": { "clips": ["Water/A", "Water/B"], "volume": [0.8, 0.6], "pitch": 1.5,
                                "parameters": ["MusicVoloum"] } } })",
                                            "Audio/events.json")
                               .value_or(SoundBank{});
    ASSERT_TRUE(bank.FindEvent("Splash"));
    const SoundEventDef& splash = *bank.FindEvent("Splash");
    EXPECT_EQ(splash.clips, (std::vector<std::string>{"Water/A", "Water/B"}));
    // The file gives [0.8, 0.6], and the smaller number becomes the minimum. A single number, as
    // for pitch, sets the range too.
    EXPECT_FLOAT_EQ(splash.volume.min, 0.6f) << "the ends in either order";
    EXPECT_FLOAT_EQ(splash.pitch.max, 1.5f);
    EXPECT_EQ(splash.maxInstances, 0);
    EXPECT_FALSE(splash.loop);
    // An empty parameter object is enough to declare one; its default is then 1.
    EXPECT_FLOAT_EQ(bank.FindParameter("MusicVoloum")->defaultValue, 1);
}

TEST(SoundBanks, RefuseTheWholeFileNamingEachProblem) {
    // `errors` is the exact number of errors expected, and `where` is text that at least one of
    // them must contain.
    struct Case {
        const char* text;
        int errors;
        const char* where;
    };
    // Parsing goes on after a problem: the event with both an unknown bus and an unknown parameter
    // counts 2. Names are checked across sections as well, as with variant "B", which switch W
    // does not list.
    const Case cases[] = {
        {"not json", 1, "Audio/events.json"},
        {R"({ "version": 2 })", 1, "version"},
        {R"({ "version": 1, "sounds": {} })", 1, "unknown key \"sounds\""},
        {R"({ "version": 1, "events": { "A": { "clip": "x" } } })", 1, "events.A"},
        {R"({ "version": 1, "events": { "A": { "bus": "Nope", "parameters": ["Nope"] } } })", 2, "unknown"},
        {R"({ "version": 1, "events": { "A": { "maxInstances": 1.5 } } })", 1, "events.A.maxInstances"},
        {R"({ "version": 1, "events": { "A": { "minDistance": 5, "maxDistance": 1 } } })", 1, "minDistance"},
        {R"({ "version": 1, "events": { "A": { "stop": ["B"] } } })", 1, "unknown event \"B\""},
        {R"({ "version": 1, "parameters": { "P": { "default": 2 } } })", 1, "default is outside"},
        {R"({ "version": 1, "states": { "S": { "default": "X", "values": { "Y": "" } } } })", 1, "states.S"},
        {R"({ "version": 1, "switches": { "W": { "values": ["A"] } },
              "events": { "E": { "switch": "W", "variants": { "B": ["c"] } } } })",
         1, "not a value of W"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        {
            // The inner block ends the error count before the lines are read; the outer LogCapture
            // still holds them.
            ExpectErrors errors(c.errors);
            EXPECT_FALSE(SoundBank::Parse(c.text, "Audio/events.json"));
        }
        const auto lines = log.At(log::Level::Error);
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines[0].find("Audio/events.json"), std::string::npos) << lines[0];
        bool named = false;
        for (const std::string& line : lines) named |= line.find(c.where) != std::string::npos;
        EXPECT_TRUE(named) << lines[0];
    }
}

TEST(SoundBanks, TheShippedFileDeclaresTheVolumeParameters) {
    const std::optional<std::string> text = ReadTextFile(SL_CONTENT_DIR "/Audio/events.json");
    ASSERT_TRUE(text);
    const std::optional<SoundBank> bank = SoundBank::Parse(*text, "Audio/events.json");
    ASSERT_TRUE(bank);
    // Parameters are found by their exact spelling, so these strings and the keys in the file have
    // to change together.
    for (const char* name : {"MusicVoloum", "SFXVoloum", "FootstepVoloum"})
        EXPECT_TRUE(bank->FindParameter(name)) << name;
}

}  // namespace
}  // namespace sl::test
