/*
 * Checks the drive script language: each command form, the message for each kind of bad line,
 * included scripts and the comparison of values. Parsing turns a text into a list of commands and
 * a list of errors, both carrying file and line, and it goes on after a bad line. Component types
 * must be registered first, since type and field names are checked while parsing. No script is
 * played here; UnplayableLines and Holds are called directly on parsed commands and plain values.
 */
#include "script.h"

#include <gtest/gtest.h>

#include "app/component_types.h"
#include "platform/input/key_codes.h"
#include "platform/scene/type_info.h"
#include "probe.h"
#include "script_runner.h"

namespace sl::drive {
namespace {

ParsedScript Parse(std::string_view text) {
    // More than one test in the process registers the types, so doing it again must be harmless.
    RegisterComponentTypes(TypeRegistry::Get());
    return ParseScript(text, TypeRegistry::Get());
}

TEST(DriveScript, ReadsEveryCommandForm) {
    ParsedScript s = Parse(R"(# a comment line
wait 30                                # frames
key tap Left Ctrl
pad down a
touch move 1 120.5 600
print scene
print pref CheckPointId
print @Player/Body position.y
print Ledge/Player BoxCollider size
expect @Player position.y > 0.9
until scene == "Level_1 # not a comment" within 900
set Ledge position [0, 2, 20]
set Ledge BoxCollider enabled false
click Canvas/Options/New
type some text
clock 2024-02-29T21:59
screenshot out.png
pad axis leftx -0.5
)");
    ASSERT_TRUE(s.errors.empty()) << s.errors.front().line << ": " << s.errors.front().message;
    ASSERT_EQ(s.commands.size(), 17u);
    EXPECT_EQ(s.commands[0].line, 2);
    EXPECT_EQ(std::get<Wait>(s.commands[0].action).frames, 30);
    EXPECT_EQ(std::get<KeyInput>(s.commands[1].action).code, KeyCodeOf("Left Ctrl"));
    // The script says "a", and "leftx" further down: names are matched without regard to case and
    // stored in their standard spelling.
    EXPECT_EQ(std::get<PadInput>(s.commands[2].action).button, "A");
    EXPECT_EQ(std::get<TouchInput>(s.commands[3].action).position, Vec2(120.5f, 600));

    // After @, the part up to the slash is a tag and the rest is a path below the tagged object.
    const Printable& tagged = std::get<Print>(s.commands[6].action).what;
    EXPECT_EQ(tagged.target.tag, "Player");
    EXPECT_EQ(tagged.target.path, "Body");
    EXPECT_EQ(tagged.field.name, "position");
    EXPECT_EQ(tagged.field.members, std::vector<std::string>{"y"});
    // With two words after the target, the first is a component type and the second its field; a
    // single word, as in "position.y" above, is a field of the object itself.
    const Printable& component = std::get<Print>(s.commands[7].action).what;
    EXPECT_EQ(component.target.path, "Ledge/Player");
    EXPECT_EQ(component.field.component, "BoxCollider");

    const Until& until = std::get<Until>(s.commands[9].action);
    EXPECT_EQ(until.frames, 900);
    // The # inside the quotes belongs to the string and does not start a comment.
    EXPECT_EQ(until.condition.expected, Value("Level_1 # not a comment"));
    EXPECT_EQ(std::get<Set>(s.commands[10].action).value, Value(Value::Array{0, 2, 20}));
    // 2024 is a leap year, so 29 February is accepted; the same day in 2023 is among the bad lines
    // of the next test.
    EXPECT_EQ(std::get<SetClock>(s.commands[14].action).time.day, 29);
    EXPECT_EQ(std::get<PadAxisInput>(s.commands[16].action).axis, "LeftX");
    EXPECT_EQ(std::get<PadAxisInput>(s.commands[16].action).value, -0.5f);

    std::vector<ScriptError> unplayable = UnplayableLines(s.commands, false);
    ASSERT_EQ(unplayable.size(), 1u);
    EXPECT_EQ(unplayable[0].line, 17);
    EXPECT_EQ(unplayable[0].message, "screenshot needs --picture");
    EXPECT_TRUE(UnplayableLines(s.commands, true).empty());
}

TEST(DriveScript, NamesEachBadLine) {
    struct Case {
        std::string_view line;
        std::string_view message;
    };
    // Each message is only a fragment to be found in the real one, so the wording around it may
    // change freely.
    const Case cases[] = {
        {"jump 3", "unknown command"},
        {"wait", "wait FRAMES"},
        {"wait -1", "not a frame count"},
        {"key press Right", "down, up or tap"},
        {"key down Rigth", "unknown key"},
        {"pad tap Jump", "unknown pad button"},
        {"pad axis LeftZ 1", "unknown pad axis"},
        {"pad axis LeftX 1.5", "from -1 to 1"},
        {"pad axis LeftX", "pad axis AXIS VALUE"},
        {"touch down 0 12", "FINGER X Y"},
        {"touch down 0 x 5", "not a number"},
        {"touch up -1 0 0", "not a finger number"},
        {"print @ position", "names no object"},
        {"print Ledge size", "a component's field needs its type"},
        {"print Ledge active.x", "no member"},
        {"print Ledge NoSuchType size", "unknown component type"},
        {"print Ledge BoxCollider sise", "BoxCollider has no field \"sise\""},
        {"expect scene Level_1", "expected a comparison"},
        {"expect scene == Level_1", "bad JSON value"},
        {"expect scene < \"a\"", "compare with a number"},
        {"until scene == \"A\" in 5", "within FRAMES"},
        {"set Ledge position", "set TARGET FIELD VALUE"},
        {"set Ledge position [1, 2", "bad JSON value"},
        {"call Ledge BoxCollider Explode", "no operation"},
        {"clock 2023-02-29T10:00", "not a real date"},
        {"clock 21:59", "expected a date"},
        {"monkey 30", "monkey FRAMES SEED"},
        {"monkey 30 -2", "not a seed"},
    };
    // All cases form one script, which also shows that a bad line does not stop the parser from
    // reaching the next.
    std::string text;
    for (const Case& c : cases) text += std::string(c.line) + "\n";
    ParsedScript s = Parse(text);
    EXPECT_TRUE(s.commands.empty());
    // Exactly one error per line is required. Stopping here on a mismatch also keeps the loop
    // below from indexing past the end of the errors.
    ASSERT_EQ(s.errors.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(s.errors[i].line, int(i) + 1);
        EXPECT_NE(s.errors[i].message.find(cases[i].message), std::string::npos)
            << cases[i].line << " gave: " << s.errors[i].message;
    }
}

TEST(DriveScript, IncludesOtherScriptsAndNamesTheirLines) {
    RegisterComponentTypes(TypeRegistry::Get());
    // Stands in for the file system and compares names exactly, so "../near.drive" named from
    // "more/deeper.drive" must already be reduced to "near.drive" when it is asked for.
    auto reader = [](const std::string& file) -> std::optional<std::string> {
        if (file == "part.drive") return "wait 2\njump\ninclude more/deeper.drive\n";
        if (file == "more/deeper.drive") return "include ../near.drive\n";
        if (file == "near.drive") return "wait 4\n";
        // A script that includes itself; only the depth limit ends it.
        if (file == "loop.drive") return "include loop.drive\n";
        return std::nullopt;
    };
    ParsedScript s =
        ParseScript("wait 1\ninclude part.drive\ninclude missing.drive\ninclude loop.drive\nwait 3\n",
                    TypeRegistry::Get(), reader);
    // Included commands take the place of their include line, giving waits of 1, 2, 4 and 3
    // frames. The bad "jump" in part.drive does not keep the include after it from being read.
    ASSERT_EQ(s.commands.size(), 4u);
    EXPECT_EQ(s.commands[0].file, "");
    EXPECT_EQ(s.commands[1].file, "part.drive");
    EXPECT_EQ(s.commands[1].line, 1);
    EXPECT_EQ(s.commands[2].file, "near.drive") << "an include is found beside the script naming it";
    // Back in the outer script, numbering continues with its own lines.
    EXPECT_EQ(s.commands[3].line, 5);
    ASSERT_EQ(s.errors.size(), 3u);
    EXPECT_EQ(s.errors[0].file, "part.drive");
    EXPECT_EQ(s.errors[0].line, 2);
    EXPECT_NE(s.errors[1].message.find("missing.drive"), std::string::npos);
    // A file that cannot be read is reported at the line that includes it.
    EXPECT_EQ(s.errors[1].line, 3);
    EXPECT_NE(s.errors[2].message.find("too deep"), std::string::npos);
}

TEST(DriveScript, ComparesAsGameNumbers) {
    struct Case {
        Value actual;
        Comparison op;
        Value expected;
        bool holds;
    };
    // 0.9f widened to double is about 0.89999998, some 2.4e-8 away from 0.9, so comparing exact
    // doubles would fail the first case. Arrays compare element by element with the same leniency:
    // 1.00000001 equals 1 but 1.001 does not, and lengths must agree.
    const Case cases[] = {
        {double(0.9f), Comparison::Equal, 0.9, true},  // a float field printed, compared with its text
        {1.0, Comparison::Greater, 0.9, true},
        {0.5, Comparison::Less, 0.5, false},
        {Value::Array{0, 1.00000001, 0}, Comparison::Equal, Value::Array{0, 1, 0}, true},
        {Value::Array{0, 1.001, 0}, Comparison::Equal, Value::Array{0, 1, 0}, false},
        {Value::Array{0, 1}, Comparison::Equal, Value::Array{0, 1, 0}, false},
        {"Level_1", Comparison::NotEqual, "Level_2", true},
        {true, Comparison::Equal, true, true},
        {Value(), Comparison::Equal, Value(), true},
    };
    for (const Case& c : cases) EXPECT_EQ(Holds(c.actual, c.op, c.expected), c.holds) << c.actual.ToJson();
    std::string why;
    // Ordering is defined for numbers only; other values make the comparison false, and the
    // optional last argument receives the reason.
    EXPECT_FALSE(Holds("text", Comparison::Greater, 1, &why));
    EXPECT_NE(why.find("not a number"), std::string::npos);
}

}  // namespace
}  // namespace sl::drive
