#include "platform/scene/project_settings.h"

#include <algorithm>
#include <charconv>

#include "platform/scene/value.h"
#include "platform/storage/log.h"

namespace sl {
namespace {

constexpr int kVersion = 1;
/// Masks read this word as every layer, so no layer may be called so.
constexpr std::string_view kEverything = "Everything";

/// Collects errors about one settings file; the settings count only when there were none.
class SettingsReader {
public:
    explicit SettingsReader(const std::string& file) : file_(file) {}

    void Error(std::string_view field, std::string_view message) {
        log::Error("{}: {}: {}", file_, field, message);
        ++errors_;
    }
    bool Failed() const { return errors_ > 0; }

    void ReadTags(const Value& v, std::vector<std::string>& tags) {
        if (!v.IsArray()) return Error("tags", "expected a list of tag names");
        for (const Value& tag : v.AsArray()) {
            if (!tag.IsString() || tag.AsString().empty()) {
                Error("tags", "expected a tag name");
                continue;
            }
            if (std::find(tags.begin(), tags.end(), tag.AsString()) != tags.end()) {
                Error("tags", "\"" + tag.AsString() + "\" is listed twice");
                continue;
            }
            tags.push_back(tag.AsString());
        }
    }

    /// An object of layer numbers to names, or a list whose positions are the numbers ("" unnamed).
    void ReadLayers(const Value& v, std::array<std::string, LayerTable::kCount>& layers) {
        layers.fill({});
        layers[0] = "Default";
        if (v.IsArray()) {
            const auto& list = v.AsArray();
            if (list.size() > layers.size())
                return Error("layers", "more than " + std::to_string(layers.size()) + " layers");
            for (std::size_t i = 0; i < list.size(); ++i) SetLayer(int(i), list[i], layers);
        } else if (v.IsObject()) {
            for (const auto& [key, name] : v.AsObject()) {
                int index = -1;
                auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), index);
                if (ec != std::errc() || end != key.data() + key.size() || index < 0 ||
                    index >= LayerTable::kCount) {
                    Error("layers", "\"" + key + "\" is not a layer number from 0 to 31");
                    continue;
                }
                SetLayer(index, name, layers);
            }
        } else {
            return Error("layers", "expected an object of layer numbers to names, or a list of names");
        }
        for (int i = 0; i < LayerTable::kCount; ++i) {
            for (int j = 0; j < i; ++j) {
                if (!layers[i].empty() && layers[i] == layers[j])
                    Error("layers", "\"" + layers[i] + "\" names layers " + std::to_string(j) + " and " +
                                        std::to_string(i));
            }
        }
    }

    void ReadIgnored(const Value& v, const std::array<std::string, LayerTable::kCount>& layers,
                     std::vector<std::pair<int, int>>& ignored) {
        if (!v.IsArray()) return Error("ignoreCollisions", "expected a list of layer name pairs");
        for (const Value& pair : v.AsArray()) {
            if (!pair.IsArray() || pair.AsArray().size() != 2 || !pair.AsArray()[0].IsString() ||
                !pair.AsArray()[1].IsString()) {
                Error("ignoreCollisions", "expected a pair of layer names");
                continue;
            }
            int a = IndexOf(pair.AsArray()[0].AsString(), layers);
            int b = IndexOf(pair.AsArray()[1].AsString(), layers);
            if (a >= 0 && b >= 0) ignored.emplace_back(a, b);
        }
    }

    /// {"buttons": {name: [input, ...]}, "axes": {name: {"negative": [...], "positive": [...],
    /// "analog": [...]}}}, in the order written.
    void ReadInput(const Value& v, std::vector<ButtonBinding>& buttons, std::vector<AxisBinding>& axes) {
        if (!v.IsObject()) return Error("input", "expected an object with \"buttons\" and \"axes\"");
        for (const auto& [key, section] : v.AsObject()) {
            if (key != "buttons" && key != "axes") {
                Error("input." + key, "unknown key");
                continue;
            }
            if (!section.IsObject()) {
                Error("input." + key, "expected an object of names");
                continue;
            }
            for (const auto& [name, entry] : section.AsObject()) {
                const std::string field = "input." + key + "." + name;
                if (name.empty()) {
                    Error("input." + key, "a name may not be empty");
                } else if (key == "buttons") {
                    ReadInputs(field, entry, buttons.emplace_back(ButtonBinding{name, {}}).inputs);
                } else {
                    ReadAxis(field, entry, axes.emplace_back(AxisBinding{name, {}, {}, {}}));
                }
            }
        }
    }

private:
    void ReadAxis(const std::string& field, const Value& v, AxisBinding& axis) {
        if (!v.IsObject())
            return Error(field, "expected an object of \"negative\", \"positive\" and \"analog\" inputs");
        for (const auto& [key, inputs] : v.AsObject()) {
            if (key == "negative")
                ReadInputs(field + ".negative", inputs, axis.negative);
            else if (key == "positive")
                ReadInputs(field + ".positive", inputs, axis.positive);
            else if (key == "analog")
                ReadInputs(field + ".analog", inputs, axis.analog);
            else
                Error(field + "." + key, "unknown key");
        }
    }

    void ReadInputs(const std::string& field, const Value& v, std::vector<std::string>& inputs) {
        if (!v.IsArray()) return Error(field, "expected a list of input names");
        for (const Value& input : v.AsArray()) {
            if (!input.IsString() || input.AsString().empty() || input.AsString() == "-") {
                Error(field, "expected an input name");
                continue;
            }
            inputs.push_back(input.AsString());
        }
    }

    void SetLayer(int index, const Value& name, std::array<std::string, LayerTable::kCount>& layers) {
        std::string field = "layers." + std::to_string(index);
        if (!name.IsString()) return Error(field, "expected a layer name");
        if (name.AsString() == kEverything)
            return Error(field, "\"Everything\" stands for all layers in masks");
        // Objects are on layer 0 unless told otherwise, so it always has a name.
        layers[std::size_t(index)] = index == 0 && name.AsString().empty() ? "Default" : name.AsString();
    }

    int IndexOf(const std::string& name, const std::array<std::string, LayerTable::kCount>& layers) {
        for (int i = 0; i < LayerTable::kCount; ++i) {
            if (!name.empty() && layers[std::size_t(i)] == name) return i;
        }
        Error("ignoreCollisions", "unknown layer \"" + name + "\"");
        return -1;
    }

    const std::string& file_;
    int errors_ = 0;
};

}  // namespace

std::optional<ProjectSettings> ProjectSettings::Parse(std::string_view text, const std::string& fileLabel) {
    std::string parseError;
    std::optional<Value> root = Value::ParseJson(text, &parseError);
    if (!root) {
        log::Error("{}: malformed JSON: {}", fileLabel, parseError);
        return std::nullopt;
    }
    SettingsReader reader(fileLabel);
    if (!root->IsObject()) {
        reader.Error("(file)", "expected an object");
        return std::nullopt;
    }
    const Value* version = root->Find("version");
    if (!version || !version->IsNumber() || version->AsNumber() != kVersion)
        reader.Error("version", "expected version 1");

    ProjectSettings settings;
    for (const auto& [key, value] : root->AsObject()) {
        if (key == "version") continue;
        if (key == "tags")
            reader.ReadTags(value, settings.tags_);
        else if (key == "layers")
            reader.ReadLayers(value, settings.layers_);
        else if (key == "input")
            reader.ReadInput(value, settings.buttons_, settings.axes_);
        else if (key != "ignoreCollisions")
            reader.Error(key, "unknown key");
    }
    // Pairs name layers, so they are read once every layer is known.
    if (const Value* ignored = root->Find("ignoreCollisions"))
        reader.ReadIgnored(*ignored, settings.layers_, settings.ignored_);
    if (reader.Failed()) return std::nullopt;
    return settings;
}

void ProjectSettings::ApplyTo(LayerTable& layers) const {
    for (int i = 0; i < LayerTable::kCount; ++i) {
        layers.Set(i, layers_[std::size_t(i)]);
        for (int j = 0; j <= i; ++j) layers.SetCollide(i, j, true);
    }
    for (const auto& [a, b] : ignored_) layers.SetCollide(a, b, false);
}

bool ProjectSettings::HasTag(std::string_view tag) const {
    return tag == kUntagged || std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

}  // namespace sl
