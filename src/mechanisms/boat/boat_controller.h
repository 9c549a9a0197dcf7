#pragma once
/// A steering switch for a river: switching it on and switching it off alike turn the current
/// round along the surface and set it running.

#include "platform/physics/water_surface.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

template <class T>
class TypeInfo;

class BoatController : public Component {
public:
    static void Describe(TypeInfo<BoatController>& type);

    Ref<WaterSurface> Water;

protected:
    void OnEnable() override { TurnCurrent(); }
    void OnDisable() override { TurnCurrent(); }

private:
    void TurnCurrent();
};

}  // namespace sl
