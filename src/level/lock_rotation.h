#pragma once
/// Forbids or allows turning the camera: each time it is switched on, or, as a volume, in every
/// physics step a walker's proxy stays inside. The choice lasts across respawns until the level
/// stops.

#include "platform/scene/component.h"

namespace sl {

class Collider;
template <class T>
class TypeInfo;

class LockRotation : public Component {
public:
    static void Describe(TypeInfo<LockRotation>& type);

    /// true forbids rotation, false allows it.
    bool Lock = true;
    /// Act while a proxy stays in the volume, rather than when switched on.
    bool isTrigger = false;

    void DoLock();

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnTriggerStay(Collider& other) override;
};

}  // namespace sl
