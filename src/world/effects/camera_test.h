#pragma once
/// A developer's look around: five copies of the main camera under `pivot`, each turned a further
/// 60 degrees, side by side in narrow strips of the screen. Level data names it "test".

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"

namespace sl {

class SceneObject;

class CameraTest final : public Component {
public:
    static constexpr int kCopies = 5;
    static constexpr float kTurnDegrees = 60;
    static constexpr float kStripWidth = 0.16f;

    Ref<SceneObject> pivot;

    static void Describe(TypeInfo<CameraTest>& type) { type.Field("pivot", &CameraTest::pivot); }

private:
    void OnStart() override;
};

}  // namespace sl
