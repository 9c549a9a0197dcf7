#pragma once
/// The project's named buttons and axes, resolved to device inputs once, when the settings are
/// taken, so unknown names are found at start-up rather than in play.

#include <string>
#include <vector>

#include "platform/scene/project_settings.h"

namespace sl {

/// One device input behind a named button or axis.
struct BoundInput {
    enum class Source { Key, MouseButton, PadButton, PadAxis, MouseX, MouseY, MouseWheel };
    Source source = Source::Key;
    /// Key number or mouse button.
    int code = 0;
    /// Pad button or axis name, canonical spelling.
    std::string pad;
    /// -1 for an analog input written with a leading '-'.
    float sign = 1;

    bool IsAnalog() const {
        return source == Source::PadAxis || source == Source::MouseX || source == Source::MouseY ||
               source == Source::MouseWheel;
    }
};

struct BoundButton {
    std::string name;
    std::vector<BoundInput> inputs;
};

struct BoundAxis {
    std::string name;
    std::vector<BoundInput> negative;
    std::vector<BoundInput> positive;
    std::vector<BoundInput> analog;
};

struct InputBindings {
    std::vector<BoundButton> buttons;
    std::vector<BoundAxis> axes;

    /// Resolves the settings' bindings. Each input that names nothing, or an analog input listed
    /// as a button (or the reverse), is logged as an error naming `fileLabel` and the binding, and
    /// left out; `errors` counts them.
    static InputBindings Resolve(const ProjectSettings& settings, const std::string& fileLabel, int& errors);
};

}  // namespace sl
