#pragma once
/// Sets the target frame rate at start and survives scene loads; the program's frame limiter
/// sleeps to it.

#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

class GameFrameRate final : public Component {
public:
    static constexpr int kDefaultFrameRate = 30;

    int TargetFrameRate = kDefaultFrameRate;

    static void Describe(TypeInfo<GameFrameRate>& type) {
        type.Field("TargetFrameRate", &GameFrameRate::TargetFrameRate);
    }

private:
    void OnWake() override;
    void OnStart() override;
};

}  // namespace sl
