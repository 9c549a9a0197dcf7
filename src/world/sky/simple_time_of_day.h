#pragma once
/// The level's day cycle: blends the ambient and fog colours, the global light, the star dome, the
/// sky-dome material and the skybox between time-of-day keys, either along a clock kept under
/// "TOD" (time mode) or along the player's way between the keys' markers (player mode).

#include <cstdint>
#include <vector>

#include "level/player_respawn_listener.h"
#include "platform/math/types.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "world/sky/param_of_tod.h"

namespace sl {

class Light;
class SceneObject;
template <class T>
class TypeInfo;

class SimpleTimeOfDay : public Component, public IPlayerRespawnListener {
public:
    static constexpr const char* kTimeKey = "TOD";
    /// The sky-dome material's colours: overhead and at the horizon.
    static constexpr const char* kSkyColorProperty = "_Color";
    static constexpr const char* kSkyHorizonProperty = "_GradientHorizonColor";
    /// Skybox sides a key must carry for its textures to be used.
    static constexpr std::size_t kSkySides = 6;

    static void Describe(TypeInfo<SimpleTimeOfDay>& type);

    std::vector<ParamOfTod> TODs;
    /// Length of one day on the clock.
    float TimeTotal = 60;
    /// Clock advance per second of scaled game time.
    float Speed = 0.01f;
    /// Player mode when set, time mode otherwise.
    bool AccordingToPlayer = true;
    /// Per-component mask of the segment between two markers; zero: the whole segment.
    Vec3 Axis{0};
    /// Authoring preview only.
    bool Debug = false;
    MaterialRef GlobalSkyMaterial;
    /// Whether a blend writes the sky material's two colours.
    bool UpdateSky = true;
    Ref<Light> GlobalLight;
    Ref<SceneObject> GlobalStar;

    float TimeCurrent() const { return timeCurrent_; }

    /// Switches the sky back on at each spawn of a checkpoint that lists it.
    void onPlayerRespawnInThisCheckpoint(CheckPoint* checkpoint, CharacterBehavior* player) override;
    /// Forgets "TOD" and writes it no more in this scene.
    void OnLevelPrefsClear();
    /// One blend: `factor` drives colours, light strength and the skybox, `factorTransform` the
    /// poses of the global light and the star dome.
    void Lerp(const ParamOfTod& pod0, const ParamOfTod& pod1, float factor, float factorTransform);
    void internalUpdateViaTime();
    void internalUpdateViaPlayer();

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnStep() override;
    void OnApplicationQuit() override;

private:
    void TakeMarkers(const char* group, Ref<SceneObject> ParamOfTod::*marker);
    void FindMissingReferences();
    void BlendLight(const ParamOfTod& pod0, const ParamOfTod& pod1, const ParamOfTod& mix,
                    float factorTransform);
    void BlendStars(const ParamOfTod& pod0, const ParamOfTod& pod1, float factorTransform);
    void BlendSkybox(const ParamOfTod& pod0, const ParamOfTod& pod1, float factor) const;

    /// Whether the clock may still write "TOD": not after a level-state clear, nor once the store
    /// has been wiped since this sky started (a snapshot loaded from this level owns it then).
    bool WritesClock() const;

    float timeCurrent_ = 0;
    Ref<SceneObject> player_;
    /// Set by a level-state clear: the clock no longer reaches the store.
    bool cleared_ = false;
    uint64_t wipesAtStart_ = 0;
};

}  // namespace sl
