/*
 * Turns JSON level files into object trees: scenes, the templates they include, and the project
 * settings with tags and layers. SceneFiles reads a content file and hands its text to a
 * SceneLoader made for that one load. The loader works in three steps: it merges templates into
 * plain ObjectSpec descriptions, makes objects from them, then resolves the references that were
 * queued while fields were read. Problems are logged with file, object path and field, and loading
 * mostly goes on so that one run reports many of them, but a load with errors hands over no
 * objects. Settings must be loaded first, since tag and layer names are checked against them.
 */
#include "platform/scene/scene_file.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <limits>
#include <map>
#include <optional>
#include <system_error>

#include "platform/scene/engine.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"
#include "platform/scene/value.h"
#include "platform/storage/files.h"
#include "platform/storage/log.h"

namespace sl {
namespace {

namespace fs = std::filesystem;

// A file must hold exactly this number; CheckTop reports any other value, a missing one or one
// that is not a number.
constexpr int kVersion = 1;
/// Larger files are refused before they are read: no level comes near this.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t(64) << 20;
/// Templates that include templates this deep are refused rather than risking the stack.
constexpr std::size_t kMaxTemplateDepth = 32;
/// Objects one load may make; templates that include each other many times over could otherwise
/// multiply without end.
constexpr std::size_t kMaxObjects = 250000;
/// Scratch scenes are never registered, so no handle of theirs is ever looked up.
constexpr int kScratchHandle = -1;
// A reference that starts with this names a template rather than an object in the same file:
// "template:lamp" leads to the template "lamp".
constexpr std::string_view kTemplatePrefix = "template:";
// Relative to the content folder; also the name shown in error messages.
constexpr const char* kSettingsFile = "Settings/project.json";

/// A name from a file becomes part of a file name only when it cannot leave its folder.
bool IsSafeName(std::string_view name) {
    // The explicit length 3 keeps the NUL in the set; without it the literal would end there and a
    // NUL would go unnoticed. Since ".." is refused anywhere, a name such as "a..b" is refused
    // too.
    return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

/// An asset name may lead into sub-folders of the content folder but never out of it.
bool IsSafeAssetName(std::string_view name) {
    // The length 2 is needed for the same reason as in IsSafeName. An empty name would pass this
    // function, so CheckAsset turns it away beforehand.
    if (name.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos || name.starts_with('/'))
        return false;
    // Only a whole part equal to ".." is refused: "a/../b" fails at its second part, while
    // "a..b/c" passes. The `<=` lets the loop look at the empty part of an empty name or after a
    // final slash, and the step past `end` then stops it.
    for (std::size_t start = 0; start <= name.size();) {
        std::size_t end = std::min(name.find('/', start), name.size());
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

// JSON has no infinity, and a number too large for a double ("1e999") fails the whole parse
// without saying where. Such numbers are read as infinities instead, so that the setting holding
// one reports it. Each is swapped for a marker text first; markers are turned back after parsing.
constexpr std::string_view kMarkerEscape = "\\u0001";
// What the escaped marker becomes once the parser has decoded it: the character with code 1, then
// the sign and "inf". These two must stay in step with the texts MarkOverflows writes.
constexpr std::string_view kPositiveMarker = "\x01+inf";
constexpr std::string_view kNegativeMarker = "\x01-inf";

/// Whether a number token too large for std::from_chars is too large rather than too small.
bool IsOverflow(std::string_view token) {
    // std::from_chars gives the same out-of-range error for huge and for tiny numbers, so the size
    // is estimated from the digits. The value lies between 0.1 and 1 times ten to the power
    // `magnitude` + `exponent`. For "1e999" that is 1 + 999 = 1000, an overflow; for "0.001e-400"
    // it is -2 - 400 = -402, too small.
    std::size_t at = token.starts_with('-') ? 1 : 0;
    long long magnitude = 0;  // decimal places before the point, counted from the first nonzero digit
    bool seenNonzero = false;
    bool afterPoint = false;
    for (; at < token.size() && token[at] != 'e' && token[at] != 'E'; ++at) {
        const char c = token[at];
        if (c == '.') {
            afterPoint = true;
        } else if (!seenNonzero && c == '0') {
            // Zeros between the point and the first nonzero digit push the value down; zeros
            // before the point say nothing.
            if (afterPoint) --magnitude;
        } else if (!seenNonzero) {
            seenNonzero = true;
            if (!afterPoint) magnitude = 1;
        } else if (!afterPoint) {
            ++magnitude;
        }
    }
    long long exponent = 0;
    if (at + 1 < token.size()) {
        std::string_view digits = token.substr(at + 1);
        const bool negative = digits.starts_with('-');
        // std::from_chars does not accept a leading '+', so the sign is taken off by hand and put
        // back below.
        if (digits.starts_with('-') || digits.starts_with('+')) digits.remove_prefix(1);
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
        // On this error std::from_chars leaves `exponent` at 0, which would make a gigantic
        // exponent look like none. The cap here and on the next line also keeps the later sum far
        // from the limits of long long.
        if (ec == std::errc::result_out_of_range) exponent = std::numeric_limits<int>::max();
        exponent = std::min<long long>(exponent, std::numeric_limits<int>::max());
        if (negative) exponent = -exponent;
    }
    // A number whose digits are all zero is zero whatever its exponent, so it does not count as an
    // overflow.
    return seenNonzero && magnitude + exponent > 0;
}

/// The text with each overflowing number replaced by a marker; none when there is no such number.
std::optional<std::string> MarkOverflows(std::string_view text) {
    // A file that already holds the marker's escape is left alone; otherwise one of its own
    // strings could come back as an infinity.
    if (text.find(kMarkerEscape) != std::string_view::npos) return std::nullopt;
    std::string marked;
    bool any = false;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (inString) {
            // A quote closes the string unless a backslash escapes it. A second backslash clears
            // `escaped` again, so in "a\\" the last quote does close. Digits inside strings are
            // thereby copied untouched.
            inString = escaped || c != '"';
            escaped = !escaped && c == '\\';
            marked += c;
            ++i;
            continue;
        }
        if (c != '-' && (c < '0' || c > '9')) {
            inString = c == '"';
            marked += c;
            ++i;
            continue;
        }
        // The token takes every character a number could hold, even in a malformed run such as
        // "1e999-2". There std::from_chars stops early, the test for reaching the token's end
        // fails, and the text is copied as it stands for the parser to refuse.
        std::size_t end = text.find_first_not_of("0123456789+-.eE", i);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view token = text.substr(i, end - i);
        double value = 0;
        auto [stop, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
        if (ec == std::errc::result_out_of_range && stop == token.data() + token.size() &&
            IsOverflow(token)) {
            // The marker is written as a quoted JSON string, so it can stand wherever a number
            // could as a value.
            marked += '"';
            marked += kMarkerEscape;
            marked += token.starts_with('-') ? "-inf" : "+inf";
            marked += '"';
            any = true;
        } else {
            marked += token;
        }
        i = end;
    }
    // With nothing swapped a second parse could only fail the same way, so the caller keeps the
    // first error.
    if (!any) return std::nullopt;
    return marked;
}

// Walks arrays and objects in place to any depth. Object keys are not looked at, since a marker
// only ever replaces a value.
void RestoreOverflows(Value& v) {
    if (v.IsString() && v.AsString() == kPositiveMarker) v = std::numeric_limits<double>::infinity();
    if (v.IsString() && v.AsString() == kNegativeMarker) v = -std::numeric_limits<double>::infinity();
    if (v.IsArray())
        for (Value& e : v.AsArray()) RestoreOverflows(e);
    if (v.IsObject())
        for (auto& [key, e] : v.AsObject()) RestoreOverflows(e);
}

/// Parses a level file; see the markers above.
std::optional<Value> ParseLevelJson(std::string_view text, std::string& error) {
    // The text is parsed as written first, so the marking pass is paid for only by files that
    // fail.
    if (std::optional<Value> root = Value::ParseJson(text, &error)) return root;
    std::optional<std::string> marked = MarkOverflows(text);
    if (!marked) return std::nullopt;
    // Any error of this second parse is dropped: `error` keeps what the first parse said about the
    // text as written, whose positions the markers would have shifted.
    std::optional<Value> root = Value::ParseJson(*marked);
    if (root) RestoreOverflows(*root);
    return root;
}

// Both the path inside the content folder and the name shown in messages. The name must have
// passed IsSafeName before the result is used as a path.
std::string SceneLabel(std::string_view name) {
    return "Scenes/" + std::string(name) + ".json";
}
std::string TemplateLabel(std::string_view name) {
    return "Templates/" + std::string(name) + ".json";
}

// Builds the object paths used in messages: an empty parent gives "hall", then "hall/lamp". No
// leading slash appears for roots.
std::string Join(const std::string& parent, std::string_view name) {
    return parent.empty() ? std::string(name) : parent + "/" + std::string(name);
}

// Missing is kept apart from Failed because callers word it themselves or, for a template looked
// up by a reference, stay quiet. `why` is filled in only for Failed.
enum class ReadResult { Ok, Missing, Failed };

/// Reads a content file by its name inside the content folder; `why` tells a failure.
ReadResult ReadContentFile(const DataFolders& folders, const std::string& relative, std::string& text,
                           std::string& why) {
    std::optional<fs::path> path = folders.ResolveContent(relative);
    if (!path) {
        why = "refused: it leads out of the content folder";
        return ReadResult::Failed;
    }
    std::error_code ec;
    // A folder, or a path whose state cannot be read, counts as missing too. The error code is not
    // looked at here; file_size sets it afresh for the test that follows.
    if (!fs::is_regular_file(*path, ec)) return ReadResult::Missing;
    std::uintmax_t size = fs::file_size(*path, ec);
    if (ec) {
        why = ec.message();
        return ReadResult::Failed;
    }
    // Checked before reading, so an oversized file costs no memory. The shift by 20 turns bytes
    // into MiB for the message: 64.
    if (size > kMaxFileBytes) {
        why = "larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
        return ReadResult::Failed;
    }
    std::optional<std::string> read = ReadTextFile(*path);
    if (!read) {
        why = "cannot be read";
        return ReadResult::Failed;
    }
    text = std::move(*read);
    return ReadResult::Ok;
}

/// A value as written, with the file that wrote it (templates and their users mix).
struct Item {
    std::string key;
    Value value;
    // Index into the loader's labels_, where 0 is the file being loaded. It moves with the value,
    // so a bad value is blamed on the file that wrote it even after merging.
    int file = 0;
};

// `file` is the file that first brought the component in and is used for problems with the
// component as a whole. Each field carries its own file, since a user of the template may override
// only some of them.
struct ComponentSpec {
    std::string type;
    int file = 0;
    std::vector<Item> fields;  // "enabled" included
};

/// One object with its templates merged in, before anything is made.
struct ObjectSpec {
    std::string name;
    std::vector<Item> keys;  // tag, layer, active, position, rotation, scale
    std::vector<ComponentSpec> components;
    std::vector<ObjectSpec> children;
};

// ApplyKey must handle every key listed here: one added only to this list would be stored and then
// ignored without a message.
bool IsPlacementKey(std::string_view key) {
    return key == "tag" || key == "layer" || key == "active" || key == "position" || key == "rotation" ||
           key == "scale";
}

// The last writer wins but the item keeps its first place in the list. If a template sets
// "position" and its user sets it again, one item remains, in the template's order, with the
// user's value and file.
void Put(std::vector<Item>& items, const std::string& key, const Value& value, int file) {
    for (Item& item : items) {
        if (item.key == key) {
            item.value = value;
            item.file = file;
            return;
        }
    }
    items.push_back({key, value, file});
}

}  // namespace

/// One load of one file: reads it with the templates it includes, makes the objects, then
/// resolves every reference against the finished objects. Nothing wakes here.
class SceneLoader final : public FieldReader {
public:
    // The loaded file's label must be the first entry, because file index 0 and the "used by" text
    // in messages rely on it.
    SceneLoader(SceneFiles& files, std::string fileLabel) : files_(files) {
        labels_.push_back(std::move(fileLabel));
    }

    /// A scene file's objects, kept by the loader until taken.
    bool LoadScene(std::string_view text);
    /// A template file's object, or none when anything in it is wrong.
    std::unique_ptr<SceneObject> LoadTemplate(const std::string& name, std::string_view text,
                                              std::size_t standaloneSlot);
    std::vector<std::unique_ptr<SceneObject>> TakeRoots() { return std::exchange(roots_, {}); }

    // Blames whatever context_ points at, so ApplyKey and AddComponent set it before they read a
    // value.
    void Error(std::string_view message) override { Fail(context_, message); }
    // Called while fields are read, when the target may not have been made yet. The current
    // context and origin are copied along because both will have moved on to other fields by the
    // time ResolveAll runs.
    void ResolveLater(std::string path,
                      std::function<std::optional<std::string>(SceneObject*)> assign) override {
        pending_.push_back({std::move(path), std::move(assign), context_, origin_});
    }
    std::optional<int> LayerIndex(std::string_view name) override {
        int index = Engine::Current().Layers().Index(name);
        return index < 0 ? std::nullopt : std::optional<int>(index);
    }
    std::string LayerName(int index) override { return Engine::Current().Layers().Name(index); }
    bool CheckAsset(std::string_view kind, std::string_view name) override;

private:
    /// Where a problem is: file (index into labels_), object path and field.
    struct Where {
        int file = 0;
        std::string object;
        std::string field;
    };
    // `origin` is the object whose component holds the reference, where relative paths start. It
    // is not owned; the trees in roots_ keep it alive until the references are resolved.
    struct Pending {
        std::string path;
        std::function<std::optional<std::string>(SceneObject*)> assign;
        Where where;
        SceneObject* origin = nullptr;
    };

    std::string Describe(const Where& where) const;
    void Fail(const Where& where, std::string_view message);
    std::optional<Value> Parse(std::string_view text, int file);
    const Value* CheckTop(const Value& root, int file, const std::string& key);

    // Reading: templates merged into plain object descriptions.
    std::optional<ObjectSpec> ReadObject(const Value& v, int file, const std::string& parent,
                                         std::size_t index);
    std::optional<ObjectSpec> ReadObjectAt(const Value& v, int file, const std::string& path);
    std::optional<ObjectSpec> Include(const Value& name, int file, const std::string& path);
    const Value* TemplateObject(const std::string& name, const Where& where, int& file);
    void Overlay(ObjectSpec& spec, const Value& v, int file, const std::string& path);
    void OverlayComponents(ObjectSpec& spec, const Value& list, int file, const std::string& path);
    void OverlayChildren(ObjectSpec& spec, const Value& list, int file, const std::string& path);

    // Making.
    std::unique_ptr<SceneObject> Make(const ObjectSpec& spec);
    void Fill(SceneObject& object, const ObjectSpec& spec, const std::string& path, Scene& shaper);
    void ApplyKey(SceneObject& object, const Item& item, const std::string& path);
    void AddComponent(SceneObject& object, const ComponentSpec& spec, const std::string& path);

    // References.
    void ResolveAll();
    SceneObject* Find(const Pending& pending);
    SceneObject* FindTemplate(std::string_view name, const Where& where);
    SceneObject* FindFromRoot(std::string_view path) const;
    SceneObject* FindFrom(SceneObject* origin, std::string_view path) const;

    SceneFiles& files_;
    std::vector<std::string> labels_;     // 0: the file being loaded, then the templates it includes
    // Holds the chain of templates now being read, not all templates used so far: a template may
    // be included many times side by side, but not inside itself.
    std::vector<std::string> including_;  // templates being merged in, innermost last
    /// Template files read so far: their object and label, or none when broken (already reported).
    std::map<std::string, std::pair<std::optional<Value>, int>, std::less<>> templateFiles_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<Pending> pending_;
    Where context_;
    SceneObject* origin_ = nullptr;
    // Counts descriptions read, not objects made: an object that includes a template counts once
    // for itself and once more for the template's object.
    std::size_t objectCount_ = 0;
    // Errors of this load alone, which decide whether it succeeds; SceneFiles keeps the running
    // total over all loads.
    int errors_ = 0;
};

// Reporting

std::string SceneLoader::Describe(const Where& where) const {
    // For a template the loaded file is named as well, as in "Templates/lamp.json (used by
    // Scenes/hall.json): hall/lamp: tag". Empty parts are left out.
    std::string text = labels_[std::size_t(where.file)];
    if (where.file != 0) text += " (used by " + labels_[0] + ")";
    if (!where.object.empty()) text += ": " + where.object;
    if (!where.field.empty()) text += ": " + where.field;
    return text;
}

void SceneLoader::Fail(const Where& where, std::string_view message) {
    log::Error("{}: {}", Describe(where), message);
    ++errors_;
    ++files_.errorCount_;
}

// False means the name cannot be used. An empty name gives false without a message, and with no
// check installed every other well-formed name is accepted.
bool SceneLoader::CheckAsset(std::string_view kind, std::string_view name) {
    if (name.empty()) return false;
    if (!IsSafeAssetName(name)) {
        Error(std::string(kind) + " name \"" + std::string(name) +
              "\" refused: it may not hold '\\', a NUL or \"..\", nor start with '/'");
        return false;
    }
    if (!files_.assetCheck_ || files_.assetCheck_(kind, name)) return true;
    std::string message = "missing " + std::string(kind) + " \"" + std::string(name) + "\"";
    // In strict mode a missing asset is an error and fails the load; otherwise it is only a
    // warning and the load can still succeed. The caller gets false in both cases.
    if (files_.strictAssets_)
        Error(message);
    else
        log::Warn("{}: {}", Describe(context_), message);
    return false;
}

std::optional<Value> SceneLoader::Parse(std::string_view text, int file) {
    std::string error;
    std::optional<Value> root = ParseLevelJson(text, error);
    if (!root) Fail({file, {}, {}}, "malformed JSON: " + error);
    return root;
}

// Returns the value under `key`, a pointer into `root`, which must outlive its use. A wrong
// version or an unknown key is reported but does not stop the reading, so further problems come to
// light; the counted error still fails the load.
const Value* SceneLoader::CheckTop(const Value& root, int file, const std::string& key) {
    if (!root.IsObject()) {
        Fail({file, {}, {}}, "expected an object with \"version\" and \"" + key + "\"");
        return nullptr;
    }
    const Value* version = root.Find("version");
    if (!version || !version->IsNumber() || version->AsNumber() != kVersion)
        Fail({file, {}, "version"}, "expected version " + std::to_string(kVersion));
    for (const auto& [k, v] : root.AsObject()) {
        if (k != "version" && k != key) Fail({file, {}, k}, "unknown key");
    }
    const Value* body = root.Find(key);
    if (!body) Fail({file, {}, key}, "missing");
    return body;
}

// Reading

std::optional<ObjectSpec> SceneLoader::ReadObject(const Value& v, int file, const std::string& parent,
                                                  std::size_t index) {
    // Stands in for the name in messages when the object has none, counting from zero: the third
    // entry under "hall" is "hall/#2".
    std::string unnamed = Join(parent, "#" + std::to_string(index));
    if (!v.IsObject()) {
        Fail({file, unnamed, {}}, "expected an object");
        return std::nullopt;
    }
    const Value* name = v.Find("name");
    if (!name || !name->IsString() || name->AsString().empty()) {
        Fail({file, unnamed, "name"}, "every object needs a name");
        return std::nullopt;
    }
    return ReadObjectAt(v, file, Join(parent, name->AsString()));
}

// The caller must have checked that `v` is an object with a non-empty string "name"; it is read
// below without a test.
std::optional<ObjectSpec> SceneLoader::ReadObjectAt(const Value& v, int file, const std::string& path) {
    // Only the first object past the cap is reported. The count keeps rising, so later ones are
    // dropped silently and LoadScene and LoadTemplate can see afterwards that the cap was passed.
    if (++objectCount_ > kMaxObjects) {
        if (objectCount_ == kMaxObjects + 1)
            Fail({file, path, {}}, "more than " + std::to_string(kMaxObjects) + " objects in one load");
        return std::nullopt;
    }
    ObjectSpec spec;
    if (const Value* templateName = v.Find("template")) {
        std::optional<ObjectSpec> base = Include(*templateName, file, path);
        // An object whose template cannot be read is dropped whole, since its overrides would have
        // nothing to land on.
        if (!base) return std::nullopt;
        spec = std::move(*base);
    }
    // Set after the template's description has been moved in, which would otherwise leave the
    // template's own name. The overlay comes last for the same reason: the user's values must win.
    spec.name = v.Find("name")->AsString();
    Overlay(spec, v, file, path);
    return spec;
}

std::optional<ObjectSpec> SceneLoader::Include(const Value& nameValue, int file, const std::string& path) {
    Where where{file, path, "template"};
    if (!nameValue.IsString()) {
        Fail(where, "expected a template name");
        return std::nullopt;
    }
    const std::string& name = nameValue.AsString();
    // Catches loops of any length: if "a" includes "b" and "b" includes "a", the chain already
    // holds "a" at the second step. Without this the reading would go on until the depth limit.
    if (std::find(including_.begin(), including_.end(), name) != including_.end()) {
        Fail(where, "template \"" + name + "\" includes itself");
        return std::nullopt;
    }
    if (including_.size() >= kMaxTemplateDepth) {
        Fail(where, "templates nested more than " + std::to_string(kMaxTemplateDepth) + " deep");
        return std::nullopt;
    }
    int templateFile = 0;
    const Value* object = TemplateObject(name, where, templateFile);
    if (!object) return std::nullopt;
    const Value* objectName = object->Find("name");
    if (!objectName || !objectName->IsString() || objectName->AsString().empty()) {
        Fail({templateFile, {}, "object.name"}, "every object needs a name");
        return std::nullopt;
    }
    // The name stays on the chain only while the template's own content is read. `path` remains
    // that of the including object, so messages show where in the loaded file the problem turns
    // up.
    including_.push_back(name);
    std::optional<ObjectSpec> spec = ReadObjectAt(*object, templateFile, path);
    including_.pop_back();
    return spec;
}

// Gives the template's "object" value and sets `file` to its label index. The pointer stays valid
// for the whole load, because entries of a std::map do not move when nested templates add more.
const Value* SceneLoader::TemplateObject(const std::string& name, const Where& where, int& file) {
    if (!IsSafeName(name)) {
        Fail(where, "template name \"" + name + "\" refused: names may not hold '/', '\\' or \"..\"");
        return nullptr;
    }
    // A broken template was reported when first read, so later users get nullptr without a second
    // message. A missing file has no entry here and is reported for each object that asks for it.
    if (auto known = templateFiles_.find(name); known != templateFiles_.end()) {
        file = known->second.second;
        std::optional<Value>& object = known->second.first;
        return object.has_value() ? &object.value() : nullptr;
    }
    std::string text;
    std::string why;
    ReadResult read = ReadContentFile(files_.folders_, TemplateLabel(name), text, why);
    if (read == ReadResult::Missing) {
        Fail(where, "unknown template \"" + name + "\"");
        return nullptr;
    }
    // The index is taken before the label is added, so it points at the new label. Label and map
    // entry must both exist before the parsing below, since any failure there needs the label and
    // must leave a "broken" entry behind.
    file = int(labels_.size());
    labels_.push_back(TemplateLabel(name));
    auto& entry = templateFiles_[name];
    entry.second = file;
    if (read == ReadResult::Failed) {
        Fail({file, {}, {}}, why);
        return nullptr;
    }
    std::optional<Value> root = Parse(text, file);
    if (!root) return nullptr;
    const Value* object = CheckTop(*root, file, "object");
    if (!object) return nullptr;
    if (!object->IsObject()) {
        Fail({file, {}, "object"}, "expected an object");
        return nullptr;
    }
    // Copied because `root` ends with this call, while the entry is used until the load is over.
    entry.first = *object;
    return &entry.first.value();
}

// Lays one file's keys over a description that may already hold a template's values; keys not
// mentioned keep what they had. "name" and "template" are skipped because ReadObjectAt has dealt
// with them.
void SceneLoader::Overlay(ObjectSpec& spec, const Value& v, int file, const std::string& path) {
    for (const auto& [key, value] : v.AsObject()) {
        if (key == "name" || key == "template") continue;
        if (key == "components")
            OverlayComponents(spec, value, file, path);
        else if (key == "children")
            OverlayChildren(spec, value, file, path);
        else if (IsPlacementKey(key))
            Put(spec.keys, key, value, file);
        else
            Fail({file, path, key}, "unknown key");
    }
}

void SceneLoader::OverlayComponents(ObjectSpec& spec, const Value& list, int file, const std::string& path) {
    Where where{file, path, "components"};
    if (!list.IsArray()) return Fail(where, "expected a list of components");
    // The n-th entry of a type lands on the n-th component of that type from the template.
    const std::size_t fromTemplate = spec.components.size();
    std::map<std::string, std::size_t, std::less<>> seen;
    for (const Value& entry : list.AsArray()) {
        const Value* type = entry.IsObject() ? entry.Find("type") : nullptr;
        if (!type || !type->IsString()) {
            Fail(where, "every component needs a \"type\"");
            continue;
        }
        // Suppose the template has Light, Sound, Light and the list names Light three times. The
        // first entry lands on the first component, the second on the third component, and the
        // last finds no match and is added. Searching only up to `fromTemplate` keeps an entry
        // from landing on one added by this same list.
        std::size_t nth = seen[type->AsString()]++;
        ComponentSpec* target = nullptr;
        for (std::size_t i = 0; i < fromTemplate && !target; ++i) {
            if (spec.components[i].type == type->AsString() && nth-- == 0) target = &spec.components[i];
        }
        // Without a template `fromTemplate` is 0, so every entry becomes a component of its own,
        // even when types repeat.
        if (!target) target = &spec.components.emplace_back(ComponentSpec{type->AsString(), file, {}});
        for (const auto& [key, value] : entry.AsObject()) {
            if (key != "type") Put(target->fields, key, value, file);
        }
    }
}

void SceneLoader::OverlayChildren(ObjectSpec& spec, const Value& list, int file, const std::string& path) {
    if (!list.IsArray()) return Fail({file, path, "children"}, "expected a list of objects");
    // Beside a template, the n-th child of a name overrides the template's n-th child of that name.
    const std::size_t fromTemplate = spec.children.size();
    std::map<std::string, std::size_t, std::less<>> seen;
    const auto& entries = list.AsArray();
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const Value& entry = entries[index];
        const Value* name = entry.IsObject() ? entry.Find("name") : nullptr;
        if (!name || !name->IsString() || name->AsString().empty()) {
            ReadObject(entry, file, path, index);  // reports what is wrong with it
            continue;
        }
        // Counted per name in the same way as component types, because siblings may share a name.
        std::size_t nth = seen[name->AsString()]++;
        ObjectSpec* existing = nullptr;
        for (std::size_t i = 0; i < fromTemplate && !existing; ++i) {
            if (spec.children[i].name == name->AsString() && nth-- == 0) existing = &spec.children[i];
        }
        std::string childPath = Join(path, name->AsString());
        // Without a template of its own the entry only adjusts the inherited child, and whatever
        // it leaves out stays as the template had it.
        if (existing && !entry.Find("template")) {
            Overlay(*existing, entry, file, childPath);
            continue;
        }
        // An entry that names a template is read from scratch. It then replaces the inherited
        // child completely, at the same place among the siblings; if it cannot be read, the
        // inherited child stays, but the load has already failed.
        std::optional<ObjectSpec> child = ReadObjectAt(entry, file, childPath);
        if (!child) continue;
        if (existing)
            *existing = std::move(*child);
        else
            spec.children.push_back(std::move(*child));
    }
}

// Making

std::unique_ptr<SceneObject> SceneLoader::Make(const ObjectSpec& spec) {
    // Parenting needs an owner; a private unloaded scene holds the tree while it grows.
    Scene shaper({}, kScratchHandle);
    // The shaper is not loaded, so adding an object to it wakes nothing. The finished tree must be
    // taken out before the shaper goes, as it owns the objects until then.
    SceneObject& root = shaper.AddRoot(std::make_unique<SceneObject>(spec.name));
    Fill(root, spec, spec.name, shaper);
    return shaper.TakeRoot(root);
}

// Makes the parts in a fixed order: the object's own keys, its components, then its children.
// References to children made later still work because they are only queued here.
void SceneLoader::Fill(SceneObject& object, const ObjectSpec& spec, const std::string& path, Scene& shaper) {
    for (const Item& item : spec.keys) ApplyKey(object, item, path);
    for (const ComponentSpec& component : spec.components) AddComponent(object, component, path);
    for (const ObjectSpec& childSpec : spec.children) {
        // A child starts as a root of the shaper, which gives it an owner, and then moves under
        // its parent. Its keys are applied after that, so its local position, rotation and scale
        // are set with the parent already in place.
        SceneObject& child = shaper.AddRoot(std::make_unique<SceneObject>(childSpec.name));
        child.SetParent(&object, false);
        Fill(child, childSpec, Join(path, childSpec.name), shaper);
    }
}

void SceneLoader::ApplyKey(SceneObject& object, const Item& item, const std::string& path) {
    // Has to come first: the Error calls and the codecs below report at this place.
    context_ = {item.file, path, item.key};
    const Value& v = item.value;
    if (item.key == "tag") {
        if (!v.IsString()) return Error("expected a tag name");
        // The tag list comes from the project settings, whereas layer names are looked up in the
        // engine; LoadProjectSettings fills both.
        if (!files_.settings_.HasTag(v.AsString())) return Error("unknown tag \"" + v.AsString() + "\"");
        object.SetTag(v.AsString());
    } else if (item.key == "layer") {
        if (!v.IsString()) return Error("expected a layer name");
        std::optional<int> layer = LayerIndex(v.AsString());
        if (!layer) return Error("unknown layer \"" + v.AsString() + "\"");
        object.SetLayer(*layer);
    } else if (item.key == "active") {
        // Only a place for the codec to write to. When Read returns false the object keeps the
        // value it already had, here and for the placement keys below.
        bool active = true;
        if (FieldCodec<bool>::Read(v, active, *this)) object.SetActive(active);
    } else if (item.key == "position") {
        Vec3 position{0};
        if (FieldCodec<Vec3>::Read(v, position, *this)) object.GetTransform().SetLocalPosition(position);
    } else if (item.key == "rotation") {
        Quat rotation = IdentityQuat();
        if (FieldCodec<Quat>::Read(v, rotation, *this)) object.GetTransform().SetLocalRotation(rotation);
    } else if (item.key == "scale") {
        Vec3 scale{1};
        if (FieldCodec<Vec3>::Read(v, scale, *this)) object.GetTransform().SetLocalScale(scale);
    }
}

// A type that is unknown or cannot be made costs only this component; the rest of the object is
// still built so its problems are reported too.
void SceneLoader::AddComponent(SceneObject& object, const ComponentSpec& spec, const std::string& path) {
    Where where{spec.file, path, "components"};
    const TypeInfoBase* type = TypeRegistry::Get().Find(spec.type);
    if (!type) return Fail(where, "unknown component type \"" + spec.type + "\"");
    // Applies after merging, so a template's component and one added beside it count together. The
    // earlier one stays and the later one is refused.
    if (type->Single()) {
        for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
            if (type->Fits(object.ComponentAt(i)))
                return Fail(where, "only one " + spec.type + " may be on an object");
        }
    }
    std::unique_ptr<Component> made = type->Create();
    if (!made) return Fail(where, spec.type + " cannot be put on an object");
    // Attached before its fields are read, so that the readers work on a component that already
    // sits on its object.
    Component& component = object.AddComponent(std::move(made), *type);
    // Marks the object from which relative references in the fields below start; ResolveLater
    // copies it.
    origin_ = &object;
    for (const Item& item : spec.fields) {
        context_ = {item.file, path, spec.type + "." + item.key};
        // Belongs to every component rather than to a type's fields, so it is handled before the
        // lookup, which is not asked about it.
        if (item.key == "enabled") {
            bool enabled = true;
            if (FieldCodec<bool>::Read(item.value, enabled, *this)) component.SetEnabled(enabled);
            continue;
        }
        const FieldInfo* field = type->FindField(item.key);
        if (!field) {
            Error("unknown field");
            continue;
        }
        try {
            // Settings are addressed through the component itself, as everywhere else.
            field->read(static_cast<void*>(&component), item.value, *this);
        } catch (const std::exception& e) {
            // A field that throws while being set costs only that field: it is reported like any
            // other problem and the loop goes on with the next.
            Error(std::string("cannot be set: ") + e.what());
        }
    }
    origin_ = nullptr;
}

// References

void SceneLoader::ResolveAll() {
    // Runs once every root exists, so a reference may point forwards or backwards in the file.
    // Finding a template may start another build, but that build has a loader and a pending list
    // of its own, so this list does not change under the loop.
    for (const Pending& pending : pending_) {
        SceneObject* target = Find(pending);
        // Find has already reported the failure.
        if (!target) continue;
        if (std::optional<std::string> problem = pending.assign(target))
            Fail(pending.where, "\"" + pending.path + "\": " + *problem);
    }
    pending_.clear();
}

SceneObject* SceneLoader::Find(const Pending& pending) {
    std::string_view path = pending.path;
    if (path.starts_with(kTemplatePrefix))
        return FindTemplate(path.substr(kTemplatePrefix.size()), pending.where);
    // "./bulb" and "../door" start at the object that holds the reference; "hall/lamp" starts at
    // the roots. A name that merely begins with dots, such as "..x", is looked up from the roots
    // as well. An empty path finds nothing and is reported.
    bool relative = path == "." || path == ".." || path.starts_with("./") || path.starts_with("../");
    SceneObject* found = path.empty() ? nullptr
                         : relative   ? FindFrom(pending.origin, path)
                                      : FindFromRoot(path);
    if (!found) Fail(pending.where, "no object at \"" + pending.path + "\"");
    return found;
}

SceneObject* SceneLoader::FindTemplate(std::string_view name, const Where& where) {
    if (!IsSafeName(name)) {
        Fail(where,
             "template name \"" + std::string(name) + "\" refused: names may not hold '/', '\\' or \"..\"");
        return nullptr;
    }
    // A template being built right now (one that refers to itself, or to one that refers back).
    for (auto it = files_.standalone_.rbegin(); it != files_.standalone_.rend(); ++it) {
        // Searched from the innermost build outwards. If "a" refers to "b" and "b" refers back to
        // "a", the inner build gets the object of "a" although "a" is not finished. An entry is
        // still null until its objects are made, and is then passed over.
        if (it->first == name && it->second) return it->second;
    }
    // A missing file is reported here, naming the field, rather than by the template builder.
    files_.quietMissingTemplate_ = true;
    Ref<SceneObject> found = Engine::Current().Templates().Get(std::string(name));
    // BuildTemplate clears the flag itself when it runs; this covers the case where the library
    // answers without calling it, which would leave the flag set for some later, unrelated build.
    files_.quietMissingTemplate_ = false;
    if (!found) {
        // Looks at the file again to tell a missing template from one that exists but failed to
        // build.
        Fail(where, files_.TemplateFileExists(name) ? "template \"" + std::string(name) + "\" cannot be built"
                                                    : "unknown template \"" + std::string(name) + "\"");
    }
    return found.Get();
}

// Roots may share a name. For "hall/lamp" each root called "hall" is tried until one has a child
// "lamp", so the first of them lacking it does not end the search.
SceneObject* SceneLoader::FindFromRoot(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->Name() != first) continue;
        if (slash == std::string_view::npos) return root.get();
        if (SceneObject* found = root->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

SceneObject* SceneLoader::FindFrom(SceneObject* origin, std::string_view path) const {
    SceneObject* at = origin;
    // Example: from "hall/lamp", "../door" climbs to "hall" and finds its child "door". From the
    // root "hall", "../yard" has no parent to climb to, so this flag is set and "yard" is looked
    // up among the roots.
    bool aboveRoots = false;  // climbed past a root: the next name is another root
    while (at && !path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Empty parts are skipped like ".", so "./a//b" means the same as "a/b".
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // There is nothing above the level of the roots, so a second step up finds no object.
            if (aboveRoots) return nullptr;
            if (at->Parent())
                at = at->Parent();
            else
                aboveRoots = true;
            continue;
        }
        at = aboveRoots ? FindFromRoot(part) : at->FindChild(part);
        aboveRoots = false;
    }
    // A path that ends above the roots, such as ".." from a root, names no object. A child that
    // was not found has left `at` null and ended the loop.
    return aboveRoots ? nullptr : at;
}

// Whole files

bool SceneLoader::LoadScene(std::string_view text) {
    std::optional<Value> root = Parse(text, 0);
    if (!root) return false;
    const Value* objects = CheckTop(*root, 0, "objects");
    if (!objects) return false;
    if (!objects->IsArray()) {
        Fail({0, {}, "objects"}, "expected a list of objects");
        return false;
    }
    // Every description is read before the first object is made, so passing the object cap is
    // noticed without having made any.
    std::vector<ObjectSpec> specs;
    for (std::size_t i = 0; i < objects->AsArray().size(); ++i) {
        // An object that cannot be read is left out and the others go on. The error has been
        // counted, so the load still fails at the end.
        if (std::optional<ObjectSpec> spec = ReadObject(objects->AsArray()[i], 0, {}, i))
            specs.push_back(std::move(*spec));
    }
    // Past the cap the objects are too many to make, even to report their references.
    if (objectCount_ > kMaxObjects) return false;
    for (const ObjectSpec& spec : specs) roots_.push_back(Make(spec));
    // Even after an error, so one check reports every broken reference too.
    ResolveAll();
    return errors_ == 0;
}

std::unique_ptr<SceneObject> SceneLoader::LoadTemplate(const std::string& name, std::string_view text,
                                                       std::size_t standaloneSlot) {
    std::optional<Value> root = Parse(text, 0);
    if (!root) return nullptr;
    const Value* object = CheckTop(*root, 0, "object");
    if (!object) return nullptr;
    // The template's own name goes on the chain first, so including itself, directly or through
    // others, is caught at once.
    including_.push_back(name);
    std::optional<ObjectSpec> spec = ReadObject(*object, 0, {}, 0);
    including_.pop_back();
    if (!spec || objectCount_ > kMaxObjects) return nullptr;
    roots_.push_back(Make(*spec));
    // Must happen before the references are resolved, so that one leading back to this template
    // finds the new object instead of asking for another build. The slot is an index because
    // nested builds may grow the list and move its entries.
    files_.standalone_[standaloneSlot].second = roots_.front().get();
    ResolveAll();
    // One bad reference is enough to refuse the template; the tree then goes away with the loader.
    if (errors_ > 0) return nullptr;
    return std::move(roots_.front());
}

// SceneFiles

// Only the content side of the folders is ever used here.
SceneFiles::SceneFiles(std::filesystem::path contentRoot) : folders_(contentRoot, contentRoot) {}

SceneFiles::~SceneFiles() = default;

// For problems found before a loader exists, such as a refused name or an unreadable file. Only
// the running total goes up.
void SceneFiles::Report(const std::string& message) {
    log::Error("{}", message);
    ++errorCount_;
}

// Call it before any scene or template is built. On failure the settings held so far stay as they
// are and the engine's layers are not touched.
bool SceneFiles::LoadProjectSettings(Engine& engine) {
    std::string text;
    std::string why;
    ReadResult read = ReadContentFile(folders_, kSettingsFile, text, why);
    if (read == ReadResult::Missing) why = "missing, so no tag or layer can be known";
    if (read != ReadResult::Ok) {
        Report(std::string(kSettingsFile) + ": " + why);
        return false;
    }
    std::optional<ProjectSettings> settings = ProjectSettings::Parse(text, kSettingsFile);
    if (!settings) {
        ++errorCount_;
        return false;
    }
    settings_ = std::move(*settings);
    // Layer names in level files are resolved through the engine, so they are known only after
    // this step.
    settings_.ApplyTo(engine.Layers());
    return true;
}

// The functions handed over hold a plain pointer to this object, which must therefore outlive the
// engine's use of them.
void SceneFiles::Install(Engine& engine) {
    engine.Scenes().SetBuilder(
        [this](const std::string& name, Scene& scene) { return BuildScene(name, scene); });
    engine.Scenes().SetCatalog([this](const std::string& name) { return SceneExists(name); });
    engine.Templates().SetBuilder([this](const std::string& name) { return BuildTemplate(name); });
}

// Only looks for the file: its content is not checked, so a scene that exists may still fail to
// build.
bool SceneFiles::SceneExists(std::string_view name) const {
    return IsSafeName(name) && FileExists(folders_.Content() / SceneLabel(name));
}

std::vector<std::string> SceneFiles::SceneNames() const {
    std::vector<std::string> names;
    for (const fs::path& file : ListFolder(folders_.Content() / "Scenes", ".json"))
        names.push_back(file.stem().string());
    return names;
}

bool SceneFiles::TemplateFileExists(std::string_view name) const {
    return IsSafeName(name) && FileExists(folders_.Content() / TemplateLabel(name));
}

std::vector<std::string> SceneFiles::TemplateNames() const {
    std::vector<std::string> names;
    for (const fs::path& file : ListFolder(folders_.Content() / "Templates", ".json"))
        names.push_back(file.stem().string());
    return names;
}

// Builds every scene and template only for the errors this brings up, then drops the results. The
// result counts reports rather than distinct faults: each load reads its templates anew, so a
// broken template included by two scenes counts for both.
int SceneFiles::CheckAll(Engine& engine) {
    const int before = errorCount_;
    // Makes missing assets count as errors during this check; it is switched off again afterwards
    // so that normal loads only warn.
    strictAssets_ = true;
    for (const std::string& name : SceneNames()) {
        // Never woken and never seen by anyone, so its objects may go with it.
        Scene scratch(name, kScratchHandle);
        BuildScene(name, scratch);
    }
    for (const std::string& name : TemplateNames()) BuildTemplate(name);
    strictAssets_ = false;
    return errorCount_ - before;
}

// All or nothing: `into` is untouched unless the whole text loaded without an error. References
// are already resolved when the roots are handed over, so objects that wake on being added to a
// loaded scene find them set.
bool SceneFiles::BuildFromText(std::string_view text, const std::string& fileLabel, Scene& into) {
    SceneLoader loader(*this, fileLabel);
    if (!loader.LoadScene(text)) return false;
    for (std::unique_ptr<SceneObject>& root : loader.TakeRoots()) into.AddRoot(std::move(root));
    return true;
}

bool SceneFiles::BuildScene(const std::string& name, Scene& into) {
    // Comes before the name is made part of a path.
    if (!IsSafeName(name)) {
        Report("scene name \"" + name + "\" refused: names may not hold '/', '\\' or \"..\"");
        return false;
    }
    std::string text;
    std::string why;
    ReadResult read = ReadContentFile(folders_, SceneLabel(name), text, why);
    if (read == ReadResult::Missing) why = "no such scene";
    if (read != ReadResult::Ok) {
        Report(SceneLabel(name) + ": " + why);
        return false;
    }
    return BuildFromText(text, SceneLabel(name), into);
}

std::unique_ptr<SceneObject> SceneFiles::BuildTemplate(const std::string& name) {
    // Read and cleared at the very start, so the quiet request covers this one template; those
    // built while its references are resolved report a missing file as usual.
    const bool quiet = std::exchange(quietMissingTemplate_, false);
    if (!IsSafeName(name)) {
        Report("template name \"" + name + "\" refused: names may not hold '/', '\\' or \"..\"");
        return nullptr;
    }
    std::string text;
    std::string why;
    ReadResult read = ReadContentFile(folders_, TemplateLabel(name), text, why);
    if (read == ReadResult::Missing) {
        // When quiet, FindTemplate reports the missing file itself and can name the field that
        // asked for it.
        if (!quiet) Report(TemplateLabel(name) + ": no such template");
        return nullptr;
    }
    if (read != ReadResult::Ok) {
        Report(TemplateLabel(name) + ": " + why);
        return nullptr;
    }
    // Announces the build with no object yet; LoadTemplate fills the entry in once the tree is
    // made. Nested builds add and remove their entries above this one, so the last entry is again
    // this one when it is removed below.
    standalone_.emplace_back(name, nullptr);
    SceneLoader loader(*this, TemplateLabel(name));
    std::unique_ptr<SceneObject> object = loader.LoadTemplate(name, text, standalone_.size() - 1);
    standalone_.pop_back();
    return object;
}

}  // namespace sl
