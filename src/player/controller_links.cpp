/*
 * Answers the controller's questions about level components and passes its hits and stomps on to
 * them. An absent component or pointer yields a neutral answer (null, a zero vector or false),
 * except for touching, where absence means yes. Nothing is kept here between calls: the object or
 * reference passed in is asked afresh.
 */
#include "player/controller_links.h"

#include "level/check_point_direction.h"
#include "level/health.h"
#include "level/ladder.h"
#include "level/stompable.h"
#include "mechanisms/balloon/balloon.h"
#include "mechanisms/view/dynamic_object.h"
#include "mechanisms/wind/custom_wind_zone.h"
#include "platform/scene/scene_object.h"
#include "player/quillo_controller.h"

namespace sl::controller_links {

CheckPointDirection* CheckPointDirectionOn(SceneObject& object) {
    return object.GetComponent<CheckPointDirection>();
}
CheckPointDirection* GetMarker(const Ref<CheckPointDirection>& ref) {
    return ref.Get();
}
void AssignMarker(Ref<CheckPointDirection>& ref, CheckPointDirection* value) {
    ref = value;
}
Vec3 CameraDir(const CheckPointDirection* marker) {
    return marker ? marker->CameraDir : Vec3(0);
}
Vec3 PosOffset(const CheckPointDirection* marker) {
    return marker ? marker->PosOffset : Vec3(0);
}

Ladder* GetLadder(const Ref<Ladder>& ref) {
    return ref.Get();
}
void AssignLadder(Ref<Ladder>& ref, Ladder* value) {
    ref = value;
}
SceneObject* LadderObject(const Ladder* ladder) {
    return ladder ? &ladder->Object() : nullptr;
}
SceneObject* LadderPlatform(const Ladder* ladder) {
    return ladder ? ladder->ladderPlatform.Get() : nullptr;
}
bool OnlyChangeHeight(const Ladder* ladder) {
    return ladder && ladder->onlyChangeHeight;
}

CustomWindZone* GetWindZone(const Ref<CustomWindZone>& ref) {
    return ref.Get();
}
Vec3 WindForceDir(const CustomWindZone* zone) {
    return zone ? zone->forceDir : Vec3(0);
}

bool DynamicMustTouch(SceneObject& object) {
    DynamicObject* dynamic = object.GetComponent<DynamicObject>();
    return !dynamic || dynamic->MustTouch;
}

// horizontalDir is written only when a balloon is found, so the caller's earlier value survives a
// false return.
bool BalloonDir(SceneObject& object, Vec3& horizontalDir) {
    Balloon* balloon = object.GetComponent<Balloon>();
    if (!balloon) return false;
    horizontalDir = balloon->horizontalDir;
    return true;
}

bool Damage(SceneObject& object, int damage, SceneObject* instigator) {
    Health* health = object.GetComponent<Health>();
    // Health is read before the hit, so an object already at 0 takes no second one. True means
    // that damage was passed on, not that health went down.
    if (!health || health->CurrentHealth() <= 0) return false;
    health->TakeDamage(damage, instigator);
    return true;
}

void Stomp(SceneObject& object, QuilloController& controller) {
    Stompable* stompable = object.GetComponent<Stompable>();
    if (!stompable || !stompable->Enabled()) return;
    // A controller that is itself a platform stomps only what has AllowPlatform set; other
    // controllers skip this test.
    if (controller.IsPlatform() && !stompable->AllowPlatform) return;
    stompable->ApplyStomp(&controller);
}

}  // namespace sl::controller_links
