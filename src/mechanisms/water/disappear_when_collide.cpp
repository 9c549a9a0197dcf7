/*
 * Turns a drop's landing into a splash and then a recycle. The splash object is instantiated on
 * the first landing and kept in `fx_`; later landings move it and choose again which of its
 * children shows.
 */
#include "mechanisms/water/disappear_when_collide.h"

#include "level/object_spawner.h"
#include "mechanisms/water/water_container.h"
#include "perspective/pseudo_perspective.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"

namespace sl {

namespace {
enum SplashVariant : std::size_t { kOnGround = 0, kInEmptyCup = 1, kInWater = 2 };
}  // namespace

void DisappearWhenCollide::Describe(TypeInfo<DisappearWhenCollide>& type) {
    type.Field("CollideEffect", &DisappearWhenCollide::CollideEffect)
        .Operation("OnCollideWithPlatform", &DisappearWhenCollide::OnCollideWithPlatform);
}

void DisappearWhenCollide::OnCollideWithPlatform(Ref<PseudoPerspective> platform) {
    // The splash goes first because it copies the drop's own position and rotation.
    Splash(platform.Get());
    ObjectSpawner::Recycle(&Object(), false);
}

void DisappearWhenCollide::Splash(const PseudoPerspective* platform) {
    SceneObject* effect = CollideEffect.Get();
    if (!effect) return;
    if (!fx_) fx_ = &Engine::Current().Instantiate(*effect);
    SceneObject& fx = *fx_.Get();
    const Transform& tm = GetTransform();
    fx.GetTransform().SetPositionAndRotation(tm.Position(), tm.Rotation());
    fx.SetActive(true);
    if (fx.ChildCount() != kSplashVariants) return;
    // The reused splash still has the child of its last landing on. A null platform returns after
    // this, leaving all three hidden.
    for (std::size_t i = 0; i < kSplashVariants; ++i) fx.Child(i).SetActive(false);
    if (!platform) return;
    const WaterContainer* cup = platform->MyWaterContainer();
    std::size_t variant = kInWater;
    if (!cup) {
        // An amount of 0 picks `kInEmptyCup`, 0.2 keeps `kInWater`.
        variant = kOnGround;
    } else if (cup->Amount() <= 0.0f) {
        variant = kInEmptyCup;
    }
    fx.Child(variant).SetActive(true);
}

}  // namespace sl
