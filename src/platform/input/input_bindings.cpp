/*
 * Turns the input names written in the project settings into device inputs that can be polled
 * without further name lookups. Each list of names goes through one shared reader, which parses a
 * name, checks that it suits the list, and either keeps it or logs it under its field and counts
 * it. A bad name costs just itself: the rest of its list still resolves. Pad and key names are
 * looked up through key_codes, so what is stored is the canonical spelling or the key number.
 */
#include "platform/input/input_bindings.h"

#include <charconv>

#include "platform/input/key_codes.h"
#include "platform/storage/log.h"

namespace sl {
namespace {

constexpr std::string_view kPadPrefix = "Pad ";
constexpr std::string_view kMousePrefix = "Mouse ";
// Equal to InputSystem::kMouseButtons, so a button number accepted here has a slot in that class's
// mouse state; change the two together.
constexpr int kMouseButtonCount = 5;

/// Reads one input name ("Space", "Pad A", "Mouse 0", "-Pad LeftY", "Mouse X"); false when it names
/// nothing.
bool ParseBoundInput(std::string_view name, BoundInput& input) {
    // Clears what an earlier parse left. After a false return the sign may already be set, so
    // callers must drop the value.
    input = {};
    // The size check keeps a lone "-" whole, as that is the name of the minus key. "-Pad LeftY"
    // becomes sign -1 and "Pad LeftY".
    if (name.size() > 1 && name.front() == '-') {
        input.sign = -1;
        name.remove_prefix(1);
    }
    using Source = BoundInput::Source;
    if (name.starts_with(kPadPrefix)) {
        std::string_view pad = name.substr(kPadPrefix.size());
        if (auto button = PadButtonName(pad)) {
            input.source = Source::PadButton;
            input.pad = std::string(*button);
            return true;
        }
        if (auto axis = PadAxisName(pad)) {
            input.source = Source::PadAxis;
            input.pad = std::string(*axis);
            return true;
        }
        // A "Pad " name never falls through to the keys, so a misspelt pad input is reported as
        // unknown.
        return false;
    }
    // Tested before the "Mouse " prefix, whose branch would try to read "X" as a number and fail.
    if (name == "Mouse X" || name == "Mouse Y" || name == "Mouse Wheel") {
        input.source = name == "Mouse X"   ? Source::MouseX
                       : name == "Mouse Y" ? Source::MouseY
                                           : Source::MouseWheel;
        return true;
    }
    if (name.starts_with(kMousePrefix)) {
        std::string_view number = name.substr(kMousePrefix.size());
        int button = -1;
        auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), button);
        // The number must fill the rest of the name: "Mouse 1x" stops early and "Mouse " has no
        // digits, so both fail. from_chars accepts a minus sign, hence the check below zero.
        if (ec != std::errc() || end != number.data() + number.size() || button < 0 ||
            button >= kMouseButtonCount)
            return false;
        input.source = Source::MouseButton;
        input.code = button;
        return true;
    }
    auto code = KeyCodeOf(name);
    if (!code) return false;
    input.source = Source::Key;
    input.code = *code;
    return true;
}

/// Resolves one list of a binding, keeping only inputs of the kind the list takes.
class ListReader {
public:
    ListReader(const std::string& file, int& errors) : file_(file), errors_(errors) {}

    std::vector<BoundInput> Read(const std::string& field, const std::vector<std::string>& names,
                                 bool analog) {
        std::vector<BoundInput> out;
        for (const std::string& name : names) {
            BoundInput input;
            if (!ParseBoundInput(name, input)) {
                Error(field, "unknown input \"" + name + "\"");
            } else if (input.IsAnalog() != analog) {
                Error(field, analog ? "\"" + name + "\" is not an analog input"
                                    : "\"" + name + "\" is an analog input; list it under analog");
            } else if (!analog && input.sign < 0) {
                // "-Space" parses as Space with sign -1; it is refused here because a held key has
                // no direction to turn round.
                Error(field, "\"" + name + "\": only analog inputs turn round with '-'");
            } else {
                out.push_back(std::move(input));
            }
        }
        return out;
    }

private:
    void Error(const std::string& field, const std::string& message) {
        log::Error("{}: {}: {}", file_, field, message);
        ++errors_;
    }

    const std::string& file_;
    int& errors_;
};

}  // namespace

// Adds to `errors` without resetting it. A binding whose inputs were all refused is still listed,
// with empty lists, so its name stays known.
InputBindings InputBindings::Resolve(const ProjectSettings& settings, const std::string& fileLabel,
                                     int& errors) {
    ListReader reader(fileLabel, errors);
    InputBindings out;
    for (const ButtonBinding& b : settings.Buttons()) {
        out.buttons.push_back({b.name, reader.Read("input.buttons." + b.name, b.inputs, false)});
    }
    for (const AxisBinding& a : settings.Axes()) {
        const std::string field = "input.axes." + a.name;
        out.axes.push_back({a.name, reader.Read(field + ".negative", a.negative, false),
                            reader.Read(field + ".positive", a.positive, false),
                            reader.Read(field + ".analog", a.analog, true)});
    }
    return out;
}

}  // namespace sl
