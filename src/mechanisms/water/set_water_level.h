#pragma once
/// Sends the level's water surface to a height each time it is enabled.

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class WaterPlane;
template <class T>
class TypeInfo;

class SetWaterLevel : public Component {
public:
    static void Describe(TypeInfo<SetWaterLevel>& type);

    Ref<WaterPlane> water;
    /// World height of the water surface.
    float level = 0.0f;

protected:
    void OnEnable() override;
};

}  // namespace sl
