#pragma once
/// Decides when and where the level's mirror (found by the tag "Mirror") goes up. A trigger placer
/// mounts it on one of its `Placers` while a walker's proxy stays in its volume and, for a placer
/// facing sideways, while the camera looks along the facing its first child marks. A plain placer
/// (no trigger) acts when switched on: it takes the mirror down and a frame later puts it up in
/// front of the player with its slide range, or leaves it down when it has mounts.

#include <vector>

#include "mechanisms/mirror/mirror.h"
#include "platform/math/color.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class Collider;
class SceneObject;
template <class T>
class TypeInfo;

class MirrorPlacer : public Component {
public:
    /// A facing offset steeper than this counts as facing up or down.
    static constexpr float kUpright = 0.1f;
    /// The camera must look along the facing at least this closely.
    static constexpr float kViewAlignment = 0.99f;

    Ref<Mirror> mirror;
    /// Mount points; each one's first child marks the side it faces.
    std::vector<Ref<SceneObject>> Placers;
    bool ModeSwitch = true;
    bool SimpleMode = true;
    /// Handed to the mirror by a plain placer.
    Vec2 TranslateRange{0, 0};
    /// The camera test accepts looking along the facing either way.
    bool BiDirectional = true;
    /// Seconds between a passed test and the mounting.
    float Delay = 0;
    Color debugColor{0, 1, 0, 0.2f};

    /// Takes the mirror down and puts it up again a frame later.
    void PlaceMirror();

    bool IsPlacing() const { return placing_; }
    bool IsTriggerPlacer() const { return isTrigger_; }

    static void Describe(TypeInfo<MirrorPlacer>& type);

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    Mirror* FindMirror();
    static Routine Mounting(Ref<MirrorPlacer> self, std::size_t index);
    Routine PutUp();
    void StartMounting(std::size_t index);
    void SwitchMirrorMode();

    bool placing_ = false;
    bool isTrigger_ = false;
    Mirror::eMode currMode_ = Mirror::EMODE_None;
    bool switchMode_ = true;
    Ref<Collider> colliderForDebug_;
    Ref<SceneObject> realLevelTm_;
    Ref<SceneObject> facingTm_;
};

}  // namespace sl
