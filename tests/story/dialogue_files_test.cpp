/*
 * Checks how dialogue text is parsed, on plain strings and without a scene. A list file becomes a
 * row of speaker and content pairs, a tree file overwrites the texts of windows that already
 * exist, and a speaker field is taken apart into name, delay, duration and key. Malformed input is
 * expected to fall back to defined results.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "story/dialogue/dialogues.h"
#include "story/dialogue/dialogues_no_window.h"
#include "story/dialogue/speaker_marks.h"

namespace sl {
namespace {

// Only the first two pieces around ":" count, so "Anna:one:two:three" yields "one". Lines without
// a colon are dropped, a carriage return stays in the content and a speaker may be empty. The
// unskippable mark works only as the very last piece of the text.
TEST(DialogueFilesTest, AListFileKeepsItsLinesAsWrittenAndKnowsItsUnskippableMark) {
    struct Case {
        const char* text;
        std::vector<std::pair<std::string, std::string>> lines;
        bool skipable;
    };
    const Case cases[] = {
        {"Anna:Hello\nBen:Hi\n", {{"Anna", "Hello"}, {"Ben", "Hi"}}, true},
        {"Anna:one:two:three", {{"Anna", "one"}}, true},
        {"Anna:with return\r\nno colon here\nBen:x", {{"Anna", "with return\r"}, {"Ben", "x"}}, true},
        {"Anna:Hello\nUnSkipable", {{"Anna", "Hello"}}, false},
        // With a final line break the mark is a plain line without ":", and is skipped.
        {"Anna:Hello\nUnSkipable\n", {{"Anna", "Hello"}}, true},
        {":ends here\nAnna:after", {{"", "ends here"}, {"Anna", "after"}}, true},
    };
    for (const Case& c : cases) {
        bool skipable = true;
        const std::vector<DialoguePiece> lines = Dialogues_NoWindow::Parse(c.text, skipable);
        std::vector<std::pair<std::string, std::string>> got;
        for (const DialoguePiece& line : lines) got.emplace_back(line.speaker, line.content);
        EXPECT_EQ(got, c.lines) << c.text;
        EXPECT_EQ(skipable, c.skipable) << c.text;
    }
}

// Builds the chain 0 to 1 to 2, where the last window has no connection. IDs equal the positions
// in the list, so Windows[1] is the window with ID 1.
Dialogues::WindowSet ThreeWindowTree() {
    Dialogues::WindowSet tree;
    tree.FirstWindow = 0;
    for (int id : {0, 1, 2}) {
        Dialogues::Window window;
        window.ID = id;
        window.Text = "scene " + std::to_string(id);
        if (id < 2) window.Connections = {id + 1};
        tree.Windows.push_back(window);
    }
    return tree;
}

// Lists the windows in stored order, not in the order of the walk. An empty trigger text shows as
// a leading "|".
std::vector<std::string> Texts(const Dialogues::WindowSet& tree) {
    std::vector<std::string> texts;
    for (const Dialogues::Window& window : tree.Windows)
        texts.push_back(window.TriggerText + "|" + window.Text);
    return texts;
}

TEST(DialogueFilesTest, ATreeFileReplacesTextsAlongTheWalkOnlyWhenItHasOneLinePerWindow) {
    Dialogues::WindowSet tree = ThreeWindowTree();
    EXPECT_TRUE(Dialogues::ApplyFile("Anna:one\nBen:two\nAnna:three", tree));
    EXPECT_EQ(Texts(tree), (std::vector<std::string>{"Anna|one", "Ben|two", "Anna|three"}));

    // The second text fails because its final line break counts as a fourth, empty line against
    // three windows. A refused file must leave the tree as it was.
    for (const char* wrongCount : {"Anna:one\nBen:two", "Anna:one\nBen:two\nAnna:three\n"}) {
        Dialogues::WindowSet untouched = ThreeWindowTree();
        EXPECT_FALSE(Dialogues::ApplyFile(wrongCount, untouched)) << wrongCount;
        EXPECT_EQ(Texts(untouched), (std::vector<std::string>{"|scene 0", "|scene 1", "|scene 2"}));
    }

    // A tree whose first window was never chosen, or whose walk meets a missing window.
    Dialogues::WindowSet unchosen = ThreeWindowTree();
    unchosen.FirstWindow = Dialogues::WindowSet::kNoFirstWindow;
    EXPECT_FALSE(Dialogues::ApplyFile("a:1\nb:2\nc:3", unchosen));
    Dialogues::WindowSet dangling = ThreeWindowTree();
    dangling.Windows[1].Connections = {9};
    EXPECT_TRUE(Dialogues::ApplyFile("a:1\nb:2\nc:3", dangling));
    // Window 1 first receives "b|2". Its connection leads to the missing window 9, so the walk
    // stays there and the third line overwrites it with "c|3", while window 2 is not reached. The
    // call still succeeds because the line count matched.
    EXPECT_EQ(Texts(dangling), (std::vector<std::string>{"a|1", "c|3", "|scene 2"}));
}

// The full pattern is delay&name#key or delay&name_duration. With both "#" and "_" present, as in
// "Anna#32_3", the key stays part of the name. "2,5" gives a delay of 0, not 2 or 2.5: a number
// that does not parse as a whole counts as absent.
TEST(DialogueFilesTest, SpeakerMarksParseWithoutTheLocaleAndABadNumberIsAnAbsentMark) {
    struct Case {
        const char* field;
        std::string name;
        float delay;
        float duration;
        int key;
    };
    const Case cases[] = {
        {"Anna", "Anna", 0, 0, SpeakerMarks::kNoKey},
        {"2.5&Anna#32", "Anna", 2.5f, 0, 32},
        {"Anna_3", "Anna", 0, 3, SpeakerMarks::kNoKey},
        {"Anna#32_3", "Anna#32", 0, 3, SpeakerMarks::kNoKey},
        {"1&Anna_2_9", "Anna", 1, 2, SpeakerMarks::kNoKey},
        {"1&Anna&x_2", "Anna", 1, 0, SpeakerMarks::kNoKey},
        {"2,5&Anna", "Anna", 0, 0, SpeakerMarks::kNoKey},
        {"Anna_soon", "Anna", 0, 0, SpeakerMarks::kNoKey},
        {"Anna#Space", "Anna", 0, 0, SpeakerMarks::kNoKey},
        {"&", "", 0, 0, SpeakerMarks::kNoKey},
        {"", "", 0, 0, SpeakerMarks::kNoKey},
    };
    for (const Case& c : cases) {
        const SpeakerMarks marks = SpeakerMarks::Parse(c.field);
        EXPECT_EQ(marks.name, c.name) << c.field;
        EXPECT_FLOAT_EQ(marks.delay, c.delay) << c.field;
        EXPECT_FLOAT_EQ(marks.duration, c.duration) << c.field;
        EXPECT_EQ(marks.continueKey, c.key) << c.field;
    }
}

}  // namespace
}  // namespace sl
