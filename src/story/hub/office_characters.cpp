/*
 * Stores and restores character poses through the prefs and switches the components that drive
 * characters, camera and screen. A missing component is skipped, so the same calls work for
 * characters set up differently. StorePose and RestorePose must be given the same keys to match.
 * HandToWalk and TakeControlAway differ only in whether the walk control ends up on.
 */
#include "story/hub/office_characters.h"

#include <optional>

#include "level/switch_material.h"
#include "platform/math/json_text.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "story/cues/ai_character_control.h"
#include "story/cues/follow.h"
#include "story/cues/third_person_character.h"
#include "story/cues/third_person_user_control.h"
#include "world/follower/ai_follower_control.h"

namespace sl::hub {

namespace {

// Matched against the registered type name; a mismatch finds nothing and leaves the screen's
// animation in its present state.
constexpr std::string_view kAnimatedTexturesType = "AnimatedTextures";

/// The first live component registered as `typeName` on `object`: the hub only switches these.
Component* ComponentNamed(const SceneObject& object, std::string_view typeName) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.ComponentAt(i);
        if (component.IsAlive() && component.Type().Name() == typeName) return &component;
    }
    return nullptr;
}

void SetNamedEnabled(const SceneObject& object, std::string_view typeName, bool enabled) {
    if (Component* component = ComponentNamed(object, typeName)) component->SetEnabled(enabled);
}

void SetUserControl(const SceneObject& character, bool enabled) {
    if (auto* control = character.GetComponent<ThirdPersonUserControl>()) control->SetEnabled(enabled);
    if (auto* follower = character.GetComponent<AIFollowerControl>()) follower->SetEnabled(enabled);
}

/// The walk-to-target control, never handing the camera over to this character.
void SetWalkControl(const SceneObject& character, bool enabled) {
    AICharacterControl* walk = character.GetComponent<AICharacterControl>();
    if (!walk) return;
    walk->cameraFollow = nullptr;
    walk->SetEnabled(enabled);
}

}  // namespace

void StorePose(const SceneObject* character, std::string_view targetKey, std::string_view rotationKey) {
    if (!character) return;
    Prefs().SetString(targetKey, ToJsonText(character->GetTransform().Position()));
    Prefs().SetString(rotationKey, ToJsonText(character->GetTransform().Rotation()));
}

void RestorePose(SceneObject* character, std::string_view targetKey, std::string_view rotationKey) {
    if (!character) return;
    Transform& transform = character->GetTransform();
    // Position and rotation are restored independently: text that does not parse leaves just that
    // part of the pose alone.
    if (std::optional<Vec3> target = Vec3FromJsonText(Prefs().GetString(targetKey))) {
        const Vec3 now = transform.Position();
        // A stored (3, 1.5, 4) for a character now at height 0 gives (3, 0, 4).
        transform.SetPosition(Vec3(target->x, now.y, target->z));
    }
    if (std::optional<Quat> rotation = QuatFromJsonText(Prefs().GetString(rotationKey)))
        transform.SetRotation(*rotation);
}

void HandToWalk(SceneObject* character) {
    if (!character) return;
    // The user controls go off before the walk goes on, so this call never has both enabled
    // together.
    SetUserControl(*character, false);
    SetWalkControl(*character, true);
}

void TakeControlAway(SceneObject& character) {
    SetUserControl(character, false);
    SetWalkControl(character, false);
}

void SetFollow(SceneObject& camera, SceneObject* target) {
    Follow* follow = camera.GetComponent<Follow>();
    if (!follow) return;
    // The target changes first, so the follow is not enabled with its old one.
    follow->SetTargetNow(target);
    follow->SetEnabled(target != nullptr);
}

bool ShowGameOnScreen(SceneObject& screen) {
    SetScreenAnimated(screen, false);
    SwitchMaterial* picture = screen.GetComponent<SwitchMaterial>();
    // Without a picture switch there is nothing to repeat, so the caller gets true.
    if (!picture) return true;
    picture->SetEnabled(true);
    // Office::SetUpCharacters turns false into a pending flag, and Office::OnStart then calls
    // again.
    return picture->HasWoken();
}

void SetScreenAnimated(SceneObject& screen, bool animated) {
    SetNamedEnabled(screen, kAnimatedTexturesType, animated);
}

}  // namespace sl::hub
