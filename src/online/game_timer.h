#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

class Text;

/// Shows the day's play time, as the limiter last computed it, whenever it is shown.
class GameTimer final : public Component {
public:
    Ref<Text> Notice;

    static void Describe(TypeInfo<GameTimer>& type);
    /// The hours and minutes of `seconds` in the notice's words.
    static std::string Format(float seconds);

protected:
    void OnEnable() override;
};

}  // namespace sl
