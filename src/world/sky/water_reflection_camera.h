#pragma once
/// Keeps the water's reflection camera on the main camera's projection and the level's far clip.

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class Camera;
template <class T>
class TypeInfo;

class WaterReflectionCamera : public Component {
public:
    static void Describe(TypeInfo<WaterReflectionCamera>&) {}

protected:
    void OnWake() override;
    void OnStep() override;

private:
    Ref<Camera> camera_;
};

}  // namespace sl
