#pragma once
/// A beam that grows out of "Spawner/Start" along one axis, at once or along a curve, once or in
/// a loop. Seen from the camera, a projection object that covers the beam cuts it short: the end
/// is registered as a projectile and the beam stops at the nearest of its proxy boxes. Ports at
/// its end are lit when it spawns; the level manager remembers which lasers were switched.

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/curve.h"
#include "platform/math/types.h"
#include "platform/physics/raycast_hit.h"
#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/ref.h"

namespace sl {

class LightLinkPort;
class PseudoPerspective;
class SceneObject;
template <class T>
class TypeInfo;

enum eLaserType : int { ELT_INSTANT = 0, ELT_EXTRUDE = 1, ELT_NONE = 2 };
enum eAlignType : int { EAT_VERTICAL = 0, EAT_HORIZONTAL = 1 };

template <>
struct EnumNames<eLaserType> {
    static constexpr std::pair<std::string_view, eLaserType> kNames[] = {
        {"ELT_INSTANT", ELT_INSTANT}, {"ELT_EXTRUDE", ELT_EXTRUDE}, {"ELT_NONE", ELT_NONE}};
};
template <>
struct EnumNames<eAlignType> {
    static constexpr std::pair<std::string_view, eAlignType> kNames[] = {{"EAT_VERTICAL", EAT_VERTICAL},
                                                                         {"EAT_HORIZONTAL", EAT_HORIZONTAL}};
};

class Laser : public Component {
public:
    /// A horizontal beam measures its length along z when it faces world forward this closely.
    static constexpr float kForwardAlignment = 0.9f;
    /// Hits the cut looks at; a further collider along the ray is not seen.
    static constexpr int kMaxHits = 10;

    static void Describe(TypeInfo<Laser>& type);

    eLaserType laserType = ELT_INSTANT;
    eAlignType alignType = EAT_VERTICAL;
    bool initialSpawn = false;
    bool EnableWhenAwake = false;
    bool loop = false;
    float initialDelay = 0.0f;    // seconds
    float appearInterval = 1.0f;  // seconds
    float duration = 1.0f;        // seconds
    AnimationCurve extrudeScaleCurve{{{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}}};
    float minScale = 0.01f;
    bool checkRayCast = false;
    /// Projection objects that build proxies for the end; empty means all.
    std::vector<Ref<PseudoPerspective>> raycastTargets;
    /// Lights the end ports on spawning, and stops when one of them goes dark.
    bool portLighten = true;

    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }
    const std::vector<Ref<LightLinkPort>>& Ports() const { return ports_; }
    /// The start's length-axis scale: the beam's length in units of its full-length scale.
    float LengthScale() const;
    /// Seconds into the run; negative without one.
    float RunTime() const { return time_; }

    /// Starts the beam, enables the laser and records it as activated.
    void Spawn();
    /// Collapses and hides the beam, disables the laser and records it as deactivated.
    void Stop();
    /// Collapses the beam to `minScale` and hides the start.
    void ResetScale();

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnStep() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

private:
    void initialize();
    void spawn();
    Routine Appear();
    void RegisterEnd();
    void SetLength(float scale);
    /// Advances the run one frame; false when the frame ends the cycle (no cut then).
    bool StepRun();
    void RayCast();

    int index_ = -1;
    Ref<SceneObject> laserStart_;
    Ref<SceneObject> laserBeam_;
    Ref<SceneObject> laserBeamEnd_;
    Vec3 laserDir_{0.0f, 1.0f, 0.0f};
    float orgScale_ = 1.0f;
    float lengthBeam_ = 0.0f;
    float time_ = -1.0f;
    std::vector<Ref<LightLinkPort>> ports_;
    bool portsCollected_ = false;
    std::vector<RaycastHit> hitResults_;
};

/// Marks a level object as part of a laser's look; it does nothing itself.
class LaserBeam : public Component {};

}  // namespace sl
