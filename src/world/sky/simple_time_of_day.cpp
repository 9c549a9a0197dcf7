/*
 * Drives the sky from a list of keys. Each step first fills in missing scene references, then one
 * of two modes picks a pair of keys and a blend factor: the clock, or the player's place between
 * markers. Both modes end in Lerp, which mixes the pair and passes it to the ambient and fog
 * settings, the light, the star dome, the sky material and the skybox. Markers are taken at
 * wake-up and the clock is restored at start, before stepping relies on them. An empty key list
 * leaves the scene untouched.
 */
#include "world/sky/simple_time_of_day.h"

#include <array>
#include <cmath>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "platform/math/scalar.h"
#include "platform/math/vector_ops.h"
#include "platform/render/light.h"
#include "platform/render/material_list.h"
#include "platform/render/render_settings.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"

namespace sl {

namespace {
constexpr const char* kLightMarkers = "Light";
constexpr const char* kStarMarkers = "Star";
constexpr const char* kLightTag = "GlobalLight";
constexpr const char* kStarTag = "GlobalStar";
constexpr const char* kSkyTag = "GlobalSky";
constexpr const char* kPlayerTag = "Player";
constexpr const char* kSkyboxLerp = "_Lerp";
// Entry i pairs with SkyTextures[i] of a key, so the two orders must stay the same.
constexpr std::array<const char*, SimpleTimeOfDay::kSkySides> kSkyboxSides = {
    "_FrontTex", "_BackTex", "_LeftTex", "_RightTex", "_UpTex", "_DownTex"};
constexpr const char* kDestinationSuffix = "_Dst";

/// A blended colour equal to this leaves its setting unchanged.
bool Unchanged(const Color& color) {
    // The comparison is with the blended colour: halfway from black to white is grey and is
    // written, while black to black is not.
    return color == Color::Black();
}

/// Normalised linear interpolation along the shorter way.
Quat Nlerp(Quat a, Quat b, float t) {
    // A quaternion and its negative are the same rotation; without the flip the blend could turn
    // the long way round.
    if (glm::dot(a, b) < 0) b = -b;
    const Quat q = a * (1.0f - t) + b * t;
    const float length = glm::length(q);
    // For unit inputs the flip keeps the length at about 0.71 or more, so the fallback serves
    // degenerate input such as zero quaternions.
    return length > 0 ? q / length : a;
}

const Transform* TransformOf(const Ref<SceneObject>& object) {
    const SceneObject* o = object.Get();
    return o ? &o->GetTransform() : nullptr;
}
}  // namespace

void ParamOfTod::Describe(StructInfo<ParamOfTod>& info) {
    info.Field("SkyColor", &ParamOfTod::SkyColor)
        .Field("EquatorColor", &ParamOfTod::EquatorColor)
        .Field("GroundColor", &ParamOfTod::GroundColor)
        .Field("FogColor", &ParamOfTod::FogColor)
        .Field("LightColor", &ParamOfTod::LightColor)
        .Field("LightIntensity", &ParamOfTod::LightIntensity)
        .Field("ShadowStrength", &ParamOfTod::ShadowStrength)
        .Field("LightTm", &ParamOfTod::LightTm)
        .Field("StarTm", &ParamOfTod::StarTm)
        .Field("SkyTextures", &ParamOfTod::SkyTextures)
        .Field("TimeNormalized", &ParamOfTod::TimeNormalized);
}

void SimpleTimeOfDay::Describe(TypeInfo<SimpleTimeOfDay>& type) {
    type.Field("TODs", &SimpleTimeOfDay::TODs)
        .Field("TimeTotal", &SimpleTimeOfDay::TimeTotal)
        .Field("Speed", &SimpleTimeOfDay::Speed)
        .Field("AccordingToPlayer", &SimpleTimeOfDay::AccordingToPlayer)
        .Field("Axis", &SimpleTimeOfDay::Axis)
        .Field("Debug", &SimpleTimeOfDay::Debug)
        .Field("GlobalSkyMaterial", &SimpleTimeOfDay::GlobalSkyMaterial)
        .Field("UpdateSky", &SimpleTimeOfDay::UpdateSky)
        .Field("timeCurrent", &SimpleTimeOfDay::timeCurrent_)
        .Field("GlobalLight", &SimpleTimeOfDay::GlobalLight)
        .Field("GlobalStar", &SimpleTimeOfDay::GlobalStar)
        .Operation("OnLevelPrefsClear", &SimpleTimeOfDay::OnLevelPrefsClear);
}

// Switches on both the object and this component, as either one being off would keep the sky from
// stepping.
void SimpleTimeOfDay::onPlayerRespawnInThisCheckpoint(CheckPoint*, CharacterBehavior*) {
    Object().SetActive(true);
    SetEnabled(true);
}

void SimpleTimeOfDay::OnLevelPrefsClear() {
    if (HasPrefs()) Prefs().DeleteKey(kTimeKey);
    // The clock keeps running and the sky keeps blending; only the writes to the store stop.
    cleared_ = true;
    if (LevelManager* level = LevelManager::Instance()) level->OnPrefsClear.RemoveAll(*this);
}

void SimpleTimeOfDay::OnWake() {
    if (TODs.empty()) return;
    TakeMarkers(kLightMarkers, &ParamOfTod::LightTm);
    TakeMarkers(kStarMarkers, &ParamOfTod::StarTm);
}

void SimpleTimeOfDay::TakeMarkers(const char* group, Ref<SceneObject> ParamOfTod::*marker) {
    const SceneObject* markers = Object().FindChild(group);
    // Children match keys by position, so a differing count would misplace them; the markers
    // assigned to the keys then stay in use.
    if (!markers || markers->ChildCount() != TODs.size()) return;
    for (std::size_t i = 0; i < TODs.size(); ++i) TODs[i].*marker = &markers->Child(i);
}

void SimpleTimeOfDay::OnEnable() {
    if (LevelManager* level = LevelManager::Instance(); level && !cleared_)
        level->OnPrefsClear.Add(this, &SimpleTimeOfDay::OnLevelPrefsClear);
}

void SimpleTimeOfDay::OnDisable() {
    if (LevelManager* level = LevelManager::Instance()) level->OnPrefsClear.RemoveAll(*this);
}

void SimpleTimeOfDay::OnStart() {
    // Discards the serialized clock value: the time comes from the store or begins at zero.
    timeCurrent_ = 0;
    // Remembered so that WritesClock can tell a later wipe from the state at start.
    if (HasPrefs()) wipesAtStart_ = Prefs().WipeCount();
    const GameManager* game = GameManager::Instance();
    if (!(game && game->DeletePlayerPrefs) && HasPrefs() && Prefs().HasKey(kTimeKey))
        timeCurrent_ = Prefs().GetFloat(kTimeKey);
    // Affects an assigned material; one looked up by tag arrives in OnStep and keeps its colours
    // until a blend writes them.
    if (GlobalSkyMaterial) {
        GlobalSkyMaterial->SetColor(kSkyColorProperty, Color::Black());
        GlobalSkyMaterial->SetColor(kSkyHorizonProperty, Color::Black());
    }
}

void SimpleTimeOfDay::OnApplicationQuit() {
    // Time mode has already put the clock into the store at each step, so saving is enough here.
    if (HasPrefs()) Prefs().Save();
}

void SimpleTimeOfDay::OnStep() {
    if (TODs.empty()) return;
    // Time mode divides by TimeTotal, so it must be positive. Written as a negated comparison, the
    // test also rejects NaN.
    if (!AccordingToPlayer && (!(TimeTotal > 0) || !(Speed > 0))) return;
    FindMissingReferences();
    if (AccordingToPlayer) {
        internalUpdateViaPlayer();
    } else {
        internalUpdateViaTime();
    }
}

// Runs at every step, so objects that appear later are still picked up; references already set are
// kept.
void SimpleTimeOfDay::FindMissingReferences() {
    const Engine& engine = Engine::Current();
    if (!GlobalLight) {
        if (SceneObject* object = engine.FindWithTag(kLightTag)) GlobalLight = object->GetComponent<Light>();
    }
    if (!GlobalStar) GlobalStar = engine.FindWithTag(kStarTag);
    if (!GlobalSkyMaterial) {
        const SceneObject* sky = engine.FindWithTag(kSkyTag);
        MeshRenderer* renderer = sky ? sky->GetComponentInChildren<MeshRenderer>() : nullptr;
        if (const MaterialList* materials = renderer ? MaterialsOf(*renderer) : nullptr) {
            GlobalSkyMaterial = materials->SharedMaterial();
        } else if (MaterialList* made = renderer ? MaterialsMadeFor(*renderer) : nullptr) {
            // A dome drawn with the default material gets its own copy: tinting the shared
            // default would colour everything else drawn with it.
            GlobalSkyMaterial = made->Material();
        }
    }
}

void SimpleTimeOfDay::internalUpdateViaTime() {
    // Keeps the remainder, so with a total of 60 a clock of 60.3 goes on at 0.3.
    if (timeCurrent_ > TimeTotal) timeCurrent_ -= TimeTotal;
    const float t = timeCurrent_ / TimeTotal;
    const int count = int(TODs.size());
    int found = -1;
    // Searching from the end finds the latest key already reached, which needs keys in ascending
    // time order. Before the first key's time nothing is found: the sky stays as it is and only
    // the clock advances.
    for (int i = count - 1; i >= 0; --i) {
        if (TODs[i].TimeNormalized <= t) {
            found = i;
            break;
        }
    }
    if (found >= 0) {
        const int next = (found + 1) % count;
        const float from = TODs[found].TimeNormalized;
        // The last key blends towards the first up to the end of the day. With keys at 0, 0.25 and
        // 0.75, a time of 0.875 lies between 0.75 and 1 and gives a factor of 0.5.
        const float to = next == 0 ? 1.0f : TODs[next].TimeNormalized;
        // Keys at one time leave no interval to divide: the later key holds.
        const float factor = to > from ? std::clamp((t - from) / (to - from), 0.0f, 1.0f) : 1.0f;
        Lerp(TODs[found], TODs[next], factor, factor);
    }
    // Advances after the blend, so this step shows the time before the advance. At the defaults of
    // 60 and 0.01 a day lasts 6000 seconds.
    timeCurrent_ += Time::DeltaTime() * Speed;
    if (WritesClock()) Prefs().SetFloat(kTimeKey, timeCurrent_);
}

bool SimpleTimeOfDay::WritesClock() const {
    return !cleared_ && HasPrefs() && Prefs().WipeCount() == wipesAtStart_;
}

// Tries neighbouring keys in list order and blends the first pair whose segment the player stands
// alongside. If no pair fits, the last blend stays.
void SimpleTimeOfDay::internalUpdateViaPlayer() {
    if (!player_) player_ = Engine::Current().FindWithTag(kPlayerTag);
    const Transform* player = TransformOf(player_);
    if (!player) return;
    const Vec3 at = player->Position();
    const bool masked = Axis != Vec3(0);
    for (std::size_t k = 1; k < TODs.size(); ++k) {
        const ParamOfTod& a = TODs[k - 1];
        const ParamOfTod& b = TODs[k];
        const Transform* markerA = TransformOf(a.LightTm);
        const Transform* markerB = TransformOf(b.LightTm);
        if (!markerA || !markerB) continue;
        const Vec3 pA = markerA->Position();
        const Vec3 pB = markerB->Position();
        const float rA = markerA->LossyScale().x * 0.5f;
        const float rB = markerB->LossyScale().x * 0.5f;
        // The mask applies to the direction alone: with an Axis of (1, 0, 0), height and z no
        // longer affect the factor.
        const Vec3 s = masked ? (pB - pA) * Axis : pB - pA;
        const Vec3 dA = at - pA;
        const Vec3 dB = at - pB;
        // Both products are positive between the markers, and their sum does not depend on the
        // player. With markers at x = 0 and 10 and the player at 3 they are 30 and 70, a factor of
        // 0.3; beyond either end one turns negative.
        const float along = glm::dot(dA, s);
        const float back = glm::dot(dB, -s);
        // Markers at one place (or masked to one) give no segment to measure along.
        const float factor = along >= 0 && back >= 0 && along + back > 0 ? along / (along + back) : -1.0f;
        float factorTransform = factor;
        // Inside a marker's sphere the light and stars hold that key's pose while the colours go
        // on blending. With a radius of 3, a player at 2 of 10 gets a pose factor of 0 and a
        // colour factor of 0.2. The first marker wins where spheres overlap.
        if (glm::dot(dA, dA) <= rA * rA) {
            factorTransform = 0;
        } else if (glm::dot(dB, dB) <= rB * rB) {
            factorTransform = 1;
        }
        if (factor >= 0 && factor <= 1) {
            Lerp(a, b, factor, factorTransform);
            return;
        }
    }
}

void SimpleTimeOfDay::Lerp(const ParamOfTod& pod0, const ParamOfTod& pod1, float factor,
                           float factorTransform) {
    ParamOfTod mix;
    // The sl:: prefix is needed because this method's own name hides the free function.
    mix.SkyColor = sl::Lerp(pod0.SkyColor, pod1.SkyColor, factor);
    mix.FogColor = sl::Lerp(pod0.FogColor, pod1.FogColor, factor);
    mix.EquatorColor = sl::Lerp(pod0.EquatorColor, pod1.EquatorColor, factor);
    mix.GroundColor = sl::Lerp(pod0.GroundColor, pod1.GroundColor, factor);
    mix.LightColor = sl::Lerp(pod0.LightColor, pod1.LightColor, factor);
    mix.LightIntensity = sl::Lerp(pod0.LightIntensity, pod1.LightIntensity, factor);
    mix.ShadowStrength = sl::Lerp(pod0.ShadowStrength, pod1.ShadowStrength, factor);

    BlendLight(pod0, pod1, mix, factorTransform);
    BlendStars(pod0, pod1, factorTransform);
    // Gates the two dome colours; the ambient settings are written either way.
    const bool writeSky = GlobalSkyMaterial && UpdateSky;
    if (!Unchanged(mix.SkyColor)) {
        RenderSettings::SetAmbientSkyColor(mix.SkyColor);
        if (writeSky) GlobalSkyMaterial->SetColor(kSkyColorProperty, mix.SkyColor);
    }
    if (!Unchanged(mix.FogColor)) RenderSettings::SetFogColor(mix.FogColor);
    if (!Unchanged(mix.EquatorColor)) {
        RenderSettings::SetAmbientEquatorColor(mix.EquatorColor);
        if (writeSky) GlobalSkyMaterial->SetColor(kSkyHorizonProperty, mix.EquatorColor);
    }
    if (!Unchanged(mix.GroundColor)) RenderSettings::SetAmbientGroundColor(mix.GroundColor);
    BlendSkybox(pod0, pod1, factor);
}

void SimpleTimeOfDay::BlendLight(const ParamOfTod& pod0, const ParamOfTod& pod1, const ParamOfTod& mix,
                                 float factorTransform) {
    Light* light = GlobalLight.Get();
    if (!light) return;
    if (!Unchanged(mix.LightColor)) light->color = mix.LightColor;
    // The blended value is tested, not the keys: from -1 to 1, a factor of 0.25 gives -0.5 and
    // leaves the light alone, while 0.75 gives 0.5 and is written.
    if (mix.LightIntensity >= 0) light->intensity = mix.LightIntensity;
    if (mix.ShadowStrength >= 0) light->shadowStrength = mix.ShadowStrength;
    const Transform* from = TransformOf(pod0.LightTm);
    const Transform* to = TransformOf(pod1.LightTm);
    // Without both markers the light still takes its colour and strengths and just keeps its pose.
    if (!from || !to) return;
    Transform& tm = light->GetTransform();
    tm.SetRotation(Nlerp(from->Rotation(), to->Rotation(), factorTransform));
    tm.SetPosition(sl::Lerp(from->Position(), to->Position(), factorTransform));
}

void SimpleTimeOfDay::BlendStars(const ParamOfTod& pod0, const ParamOfTod& pod1, float factorTransform) {
    SceneObject* dome = GlobalStar.Get();
    const Transform* from = TransformOf(pod0.StarTm);
    const Transform* to = TransformOf(pod1.StarTm);
    if (!dome || !from || !to) return;
    Transform& tm = dome->GetTransform();
    tm.SetRotation(Nlerp(from->Rotation(), to->Rotation(), factorTransform));
    tm.SetPosition(sl::Lerp(from->Position(), to->Position(), factorTransform));
    // Position and rotation are blended in world space but scale in local space, so the scales of
    // the markers' parents do not carry over.
    tm.SetLocalScale(sl::Lerp(from->LocalScale(), to->LocalScale(), factorTransform));
}

void SimpleTimeOfDay::BlendSkybox(const ParamOfTod& pod0, const ParamOfTod& pod1, float factor) const {
    const MaterialRef skybox = RenderSettings::Skybox();
    if (!skybox) return;
    // A key with fewer sides than the box has cannot fill it: its textures are left alone.
    if (pod0.SkyTextures.size() >= kSkySides && pod1.SkyTextures.size() >= kSkySides) {
        for (std::size_t i = 0; i < kSkySides; ++i) {
            skybox->SetTexture(kSkyboxSides[i], pod0.SkyTextures[i]);
            // The first key fills the plain slots and the second the suffixed ones, such as
            // "_FrontTex_Dst".
            skybox->SetTexture(std::string(kSkyboxSides[i]) + kDestinationSuffix, pod1.SkyTextures[i]);
        }
    }
    // Written even when the textures are left alone, so a skybox with its own pair of texture sets
    // still fades.
    skybox->SetFloat(kSkyboxLerp, factor);
}

}  // namespace sl
