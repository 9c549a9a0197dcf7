#pragma once
/// The trigger volume of a river: the boat floats on the water while it is inside. It can also
/// keep where the water's parent stands under "WaterPosition", written at every level save and
/// when the game quits.

#include "platform/physics/water_surface.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"

namespace sl {

class Collider;
template <class T>
class TypeInfo;

class WaterVolume : public Component {
public:
    static constexpr const char* kPositionKey = "WaterPosition";

    static void Describe(TypeInfo<WaterVolume>& type);

    Ref<WaterSurface> Water;
    /// The object of the boat's collider.
    Ref<SceneObject> Boat;
    bool SaveWaterPosition = false;

    /// Writes "WaterPosition" and saves the store.
    void OnLevelPrefsSave();
    void OnLevelPrefsClear();

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationQuit() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    /// The water's parent, whose place is saved; none without water or parent.
    Transform* WaterParent() const;
};

}  // namespace sl
