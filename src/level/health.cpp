/*
 * Keeps the hit points and drives what a hit shows. TakeDamage makes the hurt effect, starts the
 * colour flicker on the game manager, lowers the health and then either rescales the body or, at
 * zero, calls DestroyObject if the body can be destroyed. The colour, scale and player tag read in
 * OnStart are the baseline the later steps work from.
 */
#include "level/health.h"

#include <algorithm>
#include <cmath>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "platform/render/material_list.h"
#include "platform/scene/engine.h"
#include "platform/scene/renderer.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"
#include "player/character_behavior.h"

namespace sl {

namespace {
constexpr std::string_view kPlayerTag = "Player";
constexpr std::string_view kColorProperty = "_Color";
constexpr Color kFlickerColor{1.0f, 20.0f / 255.0f, 20.0f / 255.0f, 1.0f};

MaterialRef OwnMaterial(const SceneObject& object) {
    Renderer* renderer = object.GetComponent<Renderer>();
    MaterialList* materials = renderer ? MaterialsOf(*renderer) : nullptr;
    return materials ? materials->Material() : nullptr;
}

/// The template's copy at a pose.
SceneObject* MakeEffect(const Ref<SceneObject>& effect, Vec3 position, Quat rotation) {
    if (!effect) return nullptr;
    SceneObject& made = Engine::Current().Instantiate(*effect);
    made.GetTransform().SetPositionAndRotation(position, rotation);
    return &made;
}

// Zero counts as positive, so a flat axis does not wipe out the rebuilt scale.
float SignOf(float value) {
    return value < 0 ? -1.0f : 1.0f;
}
}  // namespace

void ScaleLevel::Describe(StructInfo<ScaleLevel>& info) {
    info.Field("health", &ScaleLevel::health).Field("scale", &ScaleLevel::scale);
}

void Health::Describe(TypeInfo<Health>& type) {
    type.Field("InitialHealth", &Health::InitialHealth)
        .Property("CurrentHealth", &Health::CurrentHealth, &Health::SetCurrentHealth)
        .Field("CanBeDestroyed", &Health::CanBeDestroyed)
        .Field("PointsWhenDestroyed", &Health::PointsWhenDestroyed)
        .Field("HurtEffect", &Health::HurtEffect)
        .Field("DestroyEffect", &Health::DestroyEffect)
        .Field("ScaleLevels", &Health::ScaleLevels)
        .Operation("DestroyObject", &Health::DestroyObject);
}

// Only stores the value: setting zero here neither rescales nor destroys the body.
void Health::SetCurrentHealth(int health) {
    currentHealth_ = std::max(health, 0);
}

void Health::OnStart() {
    currentHealth_ = InitialHealth;
    if (MaterialRef material = OwnMaterial(Object()); material && material->HasProperty(kColorProperty))
        initialColor_ = material->GetMainColor();
    initialScale_ = GetTransform().LocalScale();
    isPlayer_ = Object().CompareTag(kPlayerTag);
}

void Health::TakeDamage(int damage, SceneObject* instigator) {
    // Placed at the instigator but turned like the body that was hit; a hit without an instigator
    // shows no effect.
    if (instigator) MakeEffect(HurtEffect, instigator->GetTransform().Position(), GetTransform().Rotation());
    // The colour read at start is passed, not the current one, so a hit during a flicker does not
    // take red for the resting colour.
    if (GameManager* game = GameManager::Instance())
        game->Start(Flicker(Ref<Health>(this), initialColor_, kFlickerColor, kFlickerSpeed));
    // Outright kills pass the largest int, which must not wrap around.
    currentHealth_ = damage >= currentHealth_ ? 0 : std::max(currentHealth_ - damage, 0);
    if (currentHealth_ > 0) {
        ApplyScaleLevel();
    } else if (CanBeDestroyed) {
        DestroyObject();
    }
}

void Health::ApplyScaleLevel() {
    // Walking from the back, the first threshold not below the health wins, so the list must run
    // from high to low. With {3, 0.8} and {1, 0.5}, health 2 passes over 1 and takes 0.8; health 1
    // takes 0.5. Above every threshold the scale stays as it is.
    for (auto level = ScaleLevels.rbegin(); level != ScaleLevels.rend(); ++level) {
        if (level->health < float(currentHealth_)) continue;
        Transform& tm = GetTransform();
        const Vec3 now = tm.LocalScale();
        // Sizes come from the start, so levels do not compound, and signs from now, so a mirrored
        // body stays mirrored: start 2, now -1.6, scale 0.5 gives -1.
        const Vec3 base(std::abs(initialScale_.x) * SignOf(now.x), std::abs(initialScale_.y) * SignOf(now.y),
                        std::abs(initialScale_.z) * SignOf(now.z));
        tm.SetLocalScale(base * level->scale);
        return;
    }
}

void Health::DestroyObject() {
    Transform& tm = GetTransform();
    if (SceneObject* made = MakeEffect(DestroyEffect, tm.Position(), tm.Rotation()))
        made->GetTransform().SetLocalScale(tm.LocalScale());
    LevelManager* level = LevelManager::Instance();
    if (isPlayer_) {
        if (level) level->KillPlayer(false, false);
        return;
    }
    if (PointsWhenDestroyed != 0) {
        if (GameManager* game = GameManager::Instance()) game->AddPoints(PointsWhenDestroyed);
    }
    CharacterBehavior* character = GetComponent<CharacterBehavior>();
    if (character && level) {
        level->KillOther(character, false, false);
    } else {
        Object().SetActive(false);
    }
}

Routine Health::Flicker(Ref<Health> self, Color initialColor, Color flickerColor, float flickerSpeed) {
    if (!self) co_return;
    MaterialRef material = OwnMaterial(self->Object());
    if (!material) co_return;
    if (!material->HasProperty(kColorProperty)) co_await NextFrame();
    // Ten rounds of two 0.02 second waits at kFlickerSpeed, about 0.4 seconds; the body may vanish
    // during a wait, hence the test after each.
    for (int i = 0; i < kFlickers; ++i) {
        if (!self) co_return;
        material->SetMainColor(initialColor);
        co_await Seconds(flickerSpeed);
        if (!self) co_return;
        material->SetMainColor(flickerColor);
        co_await Seconds(flickerSpeed);
    }
    if (self) material->SetMainColor(initialColor);
}

}  // namespace sl
