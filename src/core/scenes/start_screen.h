#pragma once
/// A title screen that loads the first level after a delay, or when "Jump" is pressed.

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "platform/scene/type_info.h"

namespace sl {

class StartScreen final : public Component {
public:
    static constexpr float kClickDelay = 1.0f;

    std::string FirstLevel;
    /// Above 1: the first level loads by itself after this many seconds.
    float AutoSkipDelay = 0;

    static void Describe(TypeInfo<StartScreen>& type) {
        type.Field("FirstLevel", &StartScreen::FirstLevel)
            .Field("AutoSkipDelay", &StartScreen::AutoSkipDelay);
    }

private:
    void OnStart() override;
    void OnStep() override;
    static Routine LoadFirstLevel(Ref<StartScreen> self, float delay);

    float delay_ = kClickDelay;
    bool loading_ = false;
};

}  // namespace sl
