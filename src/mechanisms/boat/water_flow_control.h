#pragma once
/// A volume on a river that stops the current while the boat is inside it (a landing) and starts
/// it again when the boat leaves.

#include "platform/physics/water_surface.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"

namespace sl {

class Collider;
template <class T>
class TypeInfo;

class WaterFlowControl : public Component {
public:
    static void Describe(TypeInfo<WaterFlowControl>& type);

    Ref<WaterSurface> Water;
    /// The object of the boat's collider.
    Ref<SceneObject> Boat;

    bool BoatInside() const { return entered_; }

protected:
    void OnStep() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    bool entered_ = false;
};

}  // namespace sl
