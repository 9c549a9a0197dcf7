/*
 * Turns script text into a list of typed commands and a list of errors, without touching the
 * running game. Each line is stripped of its comment, split into words and dispatched on its first
 * word; names of components, fields, operations, keys and buttons are checked at this stage. A
 * line that cannot be parsed raises BadLine, which is caught per line, so one pass reports the
 * errors of all lines. Included scripts are parsed in place, and their commands land between those
 * of the including script. LineReader keeps views into the line, so the script text must outlive
 * it.
 */
#include "script.h"

#include <array>
#include <filesystem>
#include <stdexcept>

#include "platform/input/key_codes.h"
#include "platform/math/number_text.h"
#include "platform/scene/type_info.h"

namespace sl::drive {
namespace {

// Probe handles these same four names for an object without a component, so a new name here needs
// a branch in its ReadWhole and WriteWhole.
constexpr std::array<std::string_view, 4> kObjectFields{"position", "rotation", "scale", "active"};
/// Components have an on/off switch beside their declared fields, as in scene files.
constexpr std::string_view kEnabledField = "enabled";

/// Raised inside the parser for the line being read.
struct BadLine : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The text is a view into the line, not a copy. Together with `end` it gives the token's position,
// which lets callers take raw text with its original spacing.
struct Token {
    std::string_view text;
    std::size_t end = 0;  // offset just past the token in the line
};

bool IsBlank(char c) {
    // Counting '\r' as blank makes scripts with Windows line endings parse the same as others.
    return c == ' ' || c == '\t' || c == '\r';
}

/// The line up to a '#' that starts a word outside a JSON string.
std::string_view StripComment(std::string_view line) {
    // In `wait 5 # pause` the comment is cut, while "a #1" in quotes keeps its '#'. So does `a#b`,
    // where the '#' does not start a word.
    bool inString = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (inString) {
            // Skips the character after a backslash, so an escaped quote does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '#' && (i == 0 || IsBlank(line[i - 1]))) {
            return line.substr(0, i);
        }
    }
    return line;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

std::vector<Token> Split(std::string_view line) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        std::size_t start = i;
        while (i < line.size() && !IsBlank(line[i])) ++i;
        // Trailing blanks leave an empty stretch at the end, which must not become a token.
        if (i > start) tokens.push_back({line.substr(start, i - start), i});
    }
    return tokens;
}

/// Reads one line's words, and the raw text after any of them for JSON values and free text.
class LineReader {
public:
    LineReader(std::string_view line, const TypeRegistry& types)
        : line_(line), tokens_(Split(line)), types_(types) {}

    std::size_t Count() const { return tokens_.size(); }
    // An index past the end throws std::out_of_range, which is not a BadLine and would escape the
    // per-line catch. Check the word count before calling this.
    std::string_view Word(std::size_t i) const { return tokens_.at(i).text; }
    /// Everything after word i, trimmed.
    std::string_view RestAfter(std::size_t i) const { return Trim(line_.substr(tokens_.at(i).end)); }

    // The count includes the command word itself, so "wait FRAMES" needs 2.
    void Need(std::size_t count, std::string_view form) const {
        if (Count() != count) throw BadLine("expected: " + std::string(form));
    }
    void NeedAtLeast(std::size_t count, std::string_view form) const {
        if (Count() < count) throw BadLine("expected: " + std::string(form));
    }

    /// A count of at least 0; `what` names it in the error.
    int WholeNumber(std::size_t i, std::string_view what) const {
        auto n = ParseInt(Word(i));
        if (!n || *n < 0) throw BadLine("\"" + std::string(Word(i)) + "\" is not a " + std::string(what));
        return *n;
    }
    int Frames(std::size_t i) const { return WholeNumber(i, "frame count"); }

    float Number(std::size_t i) const {
        auto n = ParseFloat(Word(i));
        if (!n) throw BadLine("\"" + std::string(Word(i)) + "\" is not a number");
        return *n;
    }

    // `text` may contain spaces, so callers pass raw text from the line rather than a single word.
    static Value Json(std::string_view text) {
        std::string error;
        auto value = Value::ParseJson(text, &error);
        if (!value) throw BadLine("bad JSON value \"" + std::string(text) + "\": " + error);
        return *value;
    }

    Press PressWord(std::size_t i) const {
        std::string_view w = Word(i);
        if (w == "down") return Press::Down;
        if (w == "up") return Press::Up;
        if (w == "tap") return Press::Tap;
        throw BadLine("expected down, up or tap, not \"" + std::string(w) + "\"");
    }

    static Target ParseTarget(std::string_view text) {
        // Only the form is checked. Whether the object exists is not known until the command runs.
        std::optional<Target> t = ReadTarget(text);
        if (!t) throw BadLine("\"" + std::string(text) + "\" names no object");
        return *t;
    }

    const TypeInfoBase& ComponentType(std::string_view name) const {
        const TypeInfoBase* type = types_.Find(name);
        if (!type) throw BadLine("unknown component type \"" + std::string(name) + "\"");
        return *type;
    }

    /// A field path from words [from, to): one word for the object's own values, or a component
    /// type and one of its fields.
    FieldPath Field(std::size_t from, std::size_t to) const {
        // Also guards the unsigned `to - 1` just below.
        if (to <= from) throw BadLine("expected a field after the object");
        FieldPath f;
        std::string_view last = Word(to - 1);
        std::size_t dot = last.find('.');
        f.name = std::string(last.substr(0, dot));
        // Splits the rest at the dots: "a.b.c" has name "a" and members "b" and "c". For the last
        // member `next` is npos, and substr then takes everything left.
        while (dot != std::string_view::npos) {
            std::size_t next = last.find('.', dot + 1);
            f.members.emplace_back(
                last.substr(dot + 1, next == std::string_view::npos ? next : next - dot - 1));
            // Refuses "position." and "position..x".
            if (f.members.back().empty()) throw BadLine("empty member in \"" + std::string(last) + "\"");
            dot = next;
        }
        if (to - from == 1) {
            if (!IsObjectField(f.name))
                throw BadLine("\"" + f.name +
                              "\" is not position, rotation, scale or active; a component's field "
                              "needs its type first");
            // Object values have a fixed shape, so their members are checked here. Those of a
            // component field can be judged only against the actual value, when the command runs.
            CheckObjectMembers(f);
        } else if (to - from == 2) {
            f.component = std::string(Word(from));
            const TypeInfoBase& type = ComponentType(f.component);
            // Every component has the switch without declaring it, so it must be let through
            // before the lookup.
            if (f.name != kEnabledField && !type.FindField(f.name))
                throw BadLine(f.component + " has no field \"" + f.name + "\"");
        } else {
            throw BadLine("expected one field, or a component type and one of its fields");
        }
        // Taken from the line rather than joined from words, so messages show the field as the
        // script has it.
        f.text = std::string(line_.substr(Begin(from), tokens_[to - 1].end - Begin(from)));
        return f;
    }

    Printable Subject(std::size_t from, std::size_t to) const {
        Printable p;
        // Must precede the Word(from) calls below, which would run past the end on a bare "print".
        if (to <= from) throw BadLine("expected something to print");
        p.text = std::string(line_.substr(Begin(from), tokens_[to - 1].end - Begin(from)));
        // "scene" is special only when it stands alone; "scene position" reads the position of an
        // object called scene.
        if (to - from == 1 && Word(from) == "scene") {
            // "pref" is claimed even with more words after it. An object of that name can still be
            // reached as "/pref", since ReadTarget drops leading slashes.
            p.kind = Printable::Kind::Scene;
        } else if (Word(from) == "pref") {
            if (to - from != 2) throw BadLine("expected: pref KEY");
            p.kind = Printable::Kind::Pref;
            p.pref = std::string(Word(from + 1));
        } else {
            p.kind = Printable::Kind::Field;
            p.target = ParseTarget(Word(from));
            p.field = Field(from + 1, to);
        }
        return p;
    }

    /// SUBJECT OP VALUE over words [1, to).
    Condition ParseCondition(std::size_t to) const {
        // The first operator word splits the condition, so a later one belongs to the value: in
        // `pref title == "a < b"` the "<" is part of the JSON string.
        for (std::size_t i = 1; i < to; ++i) {
            std::optional<Comparison> op = ComparisonOf(Word(i));
            if (!op) continue;
            Condition c;
            // An operator right after the command word gives an empty range, which Subject
            // refuses.
            c.subject = Subject(1, i);
            c.op = *op;
            if (i + 1 >= to) throw BadLine("expected a value after " + std::string(Word(i)));
            // Raw text up to word `to`, so a value like [1, 2, 3] keeps its spaces and stops
            // before the "within" of an until line.
            c.expected = Json(line_.substr(tokens_[i].end, tokens_[to - 1].end - tokens_[i].end));
            // Probe's Holds depends on this check for its error message.
            if ((c.op == Comparison::Less || c.op == Comparison::Greater) && !c.expected.IsNumber())
                throw BadLine("< and > compare with a number");
            c.text = std::string(line_.substr(Begin(1), tokens_[to - 1].end - Begin(1)));
            return c;
        }
        throw BadLine("expected a comparison: == != < or >");
    }

private:
    // `end` is just past the token, so going back by its length gives its start.
    std::size_t Begin(std::size_t i) const { return tokens_[i].end - tokens_[i].text.size(); }

    static std::optional<Comparison> ComparisonOf(std::string_view w) {
        if (w == "==") return Comparison::Equal;
        if (w == "!=") return Comparison::NotEqual;
        if (w == "<") return Comparison::Less;
        if (w == ">") return Comparison::Greater;
        return std::nullopt;
    }

    static void CheckObjectMembers(const FieldPath& f) {
        if (f.members.empty()) return;
        // "active" is a boolean and has no parts. The others take just one of x, y or z, rotation
        // included.
        bool vector = f.name != "active";
        bool known =
            f.members.size() == 1 && (f.members[0] == "x" || f.members[0] == "y" || f.members[0] == "z");
        if (!vector || !known) throw BadLine("\"" + f.name + "\" has no member \"" + f.members[0] + "\"");
    }

    // A view like the tokens: the reader must not outlive the line it was given.
    std::string_view line_;
    std::vector<Token> tokens_;
    const TypeRegistry& types_;
};

LocalDateTime ParseDateTime(std::string_view text) {
    // YYYY-MM-DDTHH:MM or YYYY-MM-DDTHH:MM:SS
    auto part = [&](std::size_t at, std::size_t length) -> int {
        // Checked before substr, which throws another kind of exception when `at` is past the end.
        if (at + length > text.size()) throw BadLine("expected a date like 2021-05-01T21:59:00");
        auto n = ParseInt(text.substr(at, length));
        // The digit check keeps out signs: "-5" fills two characters but is no month.
        if (!n || text.substr(at, length).find_first_not_of("0123456789") != std::string_view::npos)
            throw BadLine("expected a date like 2021-05-01T21:59:00");
        return *n;
    };
    auto sep = [&](std::size_t at, char c) {
        if (at >= text.size() || text[at] != c) throw BadLine("expected a date like 2021-05-01T21:59:00");
    };
    LocalDateTime t;
    t.year = part(0, 4);
    sep(4, '-');
    t.month = part(5, 2);
    sep(7, '-');
    t.day = part(8, 2);
    sep(10, 'T');
    t.hour = part(11, 2);
    sep(13, ':');
    t.minute = part(14, 2);
    // Seconds are optional: 16 characters end at the minutes and leave `second` at its default.
    // Anything longer must be exactly 19, so trailing text is refused.
    if (text.size() > 16) {
        sep(16, ':');
        t.second = part(17, 2);
        if (text.size() != 19) throw BadLine("expected a date like 2021-05-01T21:59:00");
    }
    // February has 29 here; the leap test below takes the day away in other years. For 2100,
    // divisible by 100 but not by 400, 29 February is refused.
    static constexpr std::array<int, 12> kDays{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
    // The month range has to be tested first, as it guards the index into kDays.
    bool valid = t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= kDays[std::size_t(t.month - 1)] &&
                 !(t.month == 2 && t.day == 29 && !leap) && t.hour < 24 && t.minute < 60 && t.second < 60;
    if (!valid) throw BadLine("\"" + std::string(text) + "\" is not a real date and time");
    return t;
}

Action ParseKey(const LineReader& r) {
    r.NeedAtLeast(3, "key down|up|tap NAME");
    // Takes everything after the press word, so key names with spaces are possible.
    std::string_view name = r.RestAfter(1);
    auto code = KeyCodeOf(name);
    if (!code) throw BadLine("unknown key \"" + std::string(name) + "\"");
    return KeyInput{r.PressWord(1), *code};
}

Action ParsePad(const LineReader& r) {
    if (r.Count() > 1 && r.Word(1) == "axis") {
        r.Need(4, "pad axis AXIS VALUE");
        auto axis = PadAxisName(r.Word(2));
        if (!axis) throw BadLine("unknown pad axis \"" + std::string(r.Word(2)) + "\"");
        float value = r.Number(3);
        // Written as a negated range so that NaN, which fails both comparisons, is refused too.
        if (!(value >= -1 && value <= 1)) throw BadLine("a pad axis runs from -1 to 1");
        return PadAxisInput{std::string(*axis), value};
    }
    r.Need(3, "pad down|up|tap BUTTON");
    auto button = PadButtonName(r.Word(2));
    if (!button) throw BadLine("unknown pad button \"" + std::string(r.Word(2)) + "\"");
    return PadInput{r.PressWord(1), std::string(*button)};
}

Action ParseTouch(const LineReader& r) {
    r.Need(5, "touch down|move|up FINGER X Y");
    TouchInput t;
    std::string_view phase = r.Word(1);
    if (phase == "down")
        t.phase = TouchInput::Phase::Down;
    else if (phase == "move")
        t.phase = TouchInput::Phase::Move;
    else if (phase == "up")
        t.phase = TouchInput::Phase::Up;
    else
        throw BadLine("expected down, move or up, not \"" + std::string(phase) + "\"");
    // Finger numbers start at 0; negative ones are refused.
    t.finger = r.WholeNumber(2, "finger number");
    t.position = {r.Number(3), r.Number(4)};
    return t;
}

Action ParseSet(const LineReader& r) {
    r.NeedAtLeast(4, "set TARGET FIELD VALUE");
    Set s;
    s.target = LineReader::ParseTarget(r.Word(1));
    // Cuts the members off, so "position.x" is recognised as the object field "position".
    std::string_view first = r.Word(2).substr(0, r.Word(2).find('.'));
    // Index of the first word of the value. `set Door position.x 3` has its value at word 3, while
    // `set Door Light range 3` needs a component type first and has it at word 4.
    std::size_t fieldEnd = IsObjectField(first) ? 3 : 4;
    // The first check allows four words, which is too few when a component is named: `set Door
    // Light range` has no value.
    if (r.Count() <= fieldEnd) throw BadLine("expected: set TARGET FIELD VALUE");
    s.field = r.Field(2, fieldEnd);
    // Raw text again, so arrays and strings with spaces stay whole.
    s.value = LineReader::Json(r.RestAfter(fieldEnd - 1));
    return s;
}

Action ParseCall(const LineReader& r) {
    r.NeedAtLeast(4, "call TARGET COMPONENT OPERATION [ARGUMENT]");
    Call c;
    c.target = LineReader::ParseTarget(r.Word(1));
    c.component = std::string(r.Word(2));
    c.operation = std::string(r.Word(3));
    // Looked up now so that a misspelt operation is an error of the script before any command has
    // run.
    const OperationInfo* op = r.ComponentType(c.component).FindOperation(c.operation);
    if (!op) throw BadLine(c.component + " has no operation \"" + c.operation + "\"");
    // An argument is optional even for operations that take one; Probe then passes null.
    if (r.Count() > 4) {
        if (!op->takesArgument) throw BadLine(c.component + "." + c.operation + " takes no argument");
        c.argument = LineReader::Json(r.RestAfter(3));
    }
    return c;
}

Action ParseLine(const LineReader& r) {
    // Word 0 exists because blank lines are skipped before a LineReader is made.
    std::string_view verb = r.Word(0);
    if (verb == "wait") {
        r.Need(2, "wait FRAMES");
        return Wait{r.Frames(1)};
    }
    if (verb == "key") return ParseKey(r);
    if (verb == "pad") return ParsePad(r);
    if (verb == "touch") return ParseTouch(r);
    if (verb == "click") {
        r.Need(2, "click TARGET");
        return Click{LineReader::ParseTarget(r.Word(1))};
    }
    if (verb == "type") {
        r.NeedAtLeast(2, "type TEXT");
        // Inner spacing is kept, but a '#' that starts a word outside quotes has already cut the
        // text.
        return TypeText{std::string(r.RestAfter(0))};
    }
    if (verb == "print") return Print{r.Subject(1, r.Count())};
    if (verb == "expect") return Expect{r.ParseCondition(r.Count())};
    if (verb == "until") {
        // Six is the shortest form, as in `until scene == "Menu" within 60`. It also keeps the
        // counts taken from the end in range.
        r.NeedAtLeast(6, "until SUBJECT OP VALUE within FRAMES");
        if (r.Word(r.Count() - 2) != "within")
            throw BadLine("expected: until SUBJECT OP VALUE within FRAMES");
        // In `until Door position.x == 3 within 60` there are 7 words, so the condition ends
        // before word 5 and the frame count is word 6.
        return Until{r.ParseCondition(r.Count() - 2), r.Frames(r.Count() - 1)};
    }
    if (verb == "set") return ParseSet(r);
    if (verb == "call") return ParseCall(r);
    if (verb == "clock") {
        r.Need(2, "clock YYYY-MM-DDTHH:MM:SS");
        return SetClock{ParseDateTime(r.Word(1))};
    }
    if (verb == "monkey") {
        r.Need(3, "monkey FRAMES SEED");
        // WholeNumber refuses negatives, so the conversion to unsigned keeps the value.
        return Monkey{r.Frames(1), std::uint32_t(r.WholeNumber(2, "seed"))};
    }
    if (verb == "screenshot") {
        r.Need(2, "screenshot FILE");
        return Screenshot{std::string(r.Word(1))};
    }
    throw BadLine("unknown command \"" + std::string(verb) + "\"");
}

}  // namespace

std::optional<Target> ReadTarget(std::string_view text) {
    Target t;
    t.text = std::string(text);
    if (text.starts_with('@')) {
        std::string_view rest = text.substr(1);
        std::size_t slash = rest.find('/');
        // "@Player/Hand" gives tag "Player" and path "Hand"; without a slash the tag takes the
        // rest and the path stays empty.
        t.tag = std::string(rest.substr(0, slash));
        if (slash != std::string_view::npos) t.path = std::string(rest.substr(slash + 1));
        if (t.tag.empty()) return std::nullopt;
    } else {
        while (text.starts_with('/')) text.remove_prefix(1);
        // With its leading slashes gone, "/Door" is a bare name, which Probe looks up by name;
        // "/World/Door" still has a slash and is looked up as a path.
        t.path = std::string(text);
        if (t.path.empty()) return std::nullopt;
    }
    return t;
}

bool IsObjectField(std::string_view name) {
    for (std::string_view f : kObjectFields) {
        if (f == name) return true;
    }
    return false;
}

namespace {

// Deep enough for any sensible chain; a script that includes itself stops here.
constexpr int kIncludeDepth = 8;

void ParseInto(ParsedScript& out, std::string_view text, const std::string& file, const TypeRegistry& types,
               const IncludeReader& include, int depth) {
    int lineNumber = 0;
    // The second condition lets an empty script pass once. A final newline adds no extra line,
    // since nothing is left after it.
    while (!text.empty() || lineNumber == 0) {
        ++lineNumber;
        std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
        std::string_view code = Trim(StripComment(line));
        if (code.empty()) continue;
        // Handled here rather than in ParseLine because an include yields many commands or errors,
        // not one action.
        if (code == "include" || code.starts_with("include ")) {
            const std::string name(Trim(code.substr(7)));
            if (name.empty()) {
                out.errors.push_back({file, lineNumber, "expected: include FILE"});
                continue;
            }
            // The outer script has depth 0, so a script at depth 8 is still parsed but may not
            // include another. This is what ends an include loop.
            if (depth >= kIncludeDepth) {
                out.errors.push_back({file, lineNumber, "includes nested too deep (a loop?)"});
                continue;
            }
            // Found beside the script that names it.
            const std::string path =
                (std::filesystem::path(file).parent_path() / name).lexically_normal().string();
            // Without a reader every include is reported as unreadable instead of calling an empty
            // function.
            const std::optional<std::string> nested = include ? include(path) : std::nullopt;
            if (!nested) {
                out.errors.push_back({file, lineNumber, "cannot read the script \"" + path + "\""});
                continue;
            }
            // Commands are appended to the same list, so they run where the include stands.
            // `nested` owns the text and stays alive until the call returns.
            ParseInto(out, *nested, path, types, include, depth + 1);
            continue;
        }
        try {
            LineReader reader(code, types);
            // ParseLine throws before push_back happens, so a bad line adds an error and no
            // command. The command keeps its own copy of the text.
            out.commands.push_back({file, lineNumber, std::string(code), ParseLine(reader)});
        } catch (const BadLine& e) {
            out.errors.push_back({file, lineNumber, e.what()});
        }
    }
}

}  // namespace

ParsedScript ParseScript(std::string_view text, const TypeRegistry& types, const IncludeReader& include) {
    ParsedScript out;
    // The outer script has no file name, so its includes resolve to the bare name given, and its
    // commands and errors carry an empty file.
    ParseInto(out, text, {}, types, include, 0);
    return out;
}

}  // namespace sl::drive
