/*
 * Two paths lead to Mirror::Placing. Trigger contacts start Mounting, which waits out the delay
 * and hangs the mirror on a mount; enabling a plain placer runs PlaceMirror and then PutUp, which
 * places it without one. OnWake picks the path from the object's own collider. While a mounting
 * waits, placing_ turns further contacts away, and switchMode_ allows one mode switch until
 * disabling, enabling or a walker's exit arms it again.
 */
#include "mechanisms/mirror/mirror_placer.h"

#include <cmath>

#include "core/game_manager.h"
#include "level/walker_contact.h"
#include "platform/physics/collider.h"
#include "platform/scene/camera.h"
#include "platform/scene/color_codec.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"

namespace sl {

void MirrorPlacer::Describe(TypeInfo<MirrorPlacer>& type) {
    type.Field("mirror", &MirrorPlacer::mirror)
        .Field("Placers", &MirrorPlacer::Placers)
        .Field("ModeSwitch", &MirrorPlacer::ModeSwitch)
        .Field("SimpleMode", &MirrorPlacer::SimpleMode)
        .Field("TranslateRange", &MirrorPlacer::TranslateRange)
        .Field("BiDirectional", &MirrorPlacer::BiDirectional)
        .Field("Delay", &MirrorPlacer::Delay)
        .Field("debugColor", &MirrorPlacer::debugColor)
        .Operation("PlaceMirror", &MirrorPlacer::PlaceMirror);
}

Mirror* MirrorPlacer::FindMirror() {
    if (!mirror) {
        if (SceneObject* tagged = Engine::Current().FindWithTag("Mirror"))
            mirror = tagged->GetComponent<Mirror>();
    }
    return mirror.Get();
}

void MirrorPlacer::OnWake() {
    // Contacts still arrive while switched off, so a trigger placer works from here on; only a
    // level trigger switching the component on starts a plain placer.
    SetEnabled(false);
    Collider* own = GetComponent<Collider>();
    colliderForDebug_ = own;
    // An object without a collider counts as a plain placer.
    isTrigger_ = own && own->IsTrigger();
    facingTm_ = Object().ChildCount() > 0 ? &Object().Child(0) : nullptr;
}

void MirrorPlacer::OnEnable() {
    // A trigger placer waits for contacts; being enabled must not make it take the mirror down.
    if (isTrigger_) return;
    currMode_ = Mirror::EMODE_None;
    switchMode_ = true;
    PlaceMirror();
}

void MirrorPlacer::OnDisable() {
    currMode_ = Mirror::EMODE_None;
    switchMode_ = true;
}

void MirrorPlacer::OnTriggerStay(Collider& other) {
    if (!isTrigger_ || placing_) return;
    Camera* main = Camera::Main();
    if (!main || !OnWalkerProxyLayer(other)) return;
    Mirror* found = FindMirror();
    if (!found || Placers.empty()) return;
    SceneObject* first = Placers.front().Get();
    // The mirror already hangs on the first mount. Without this test each further contact would
    // mount it again.
    if (found->Object().ActiveSelf() && first && found->Object().Parent() == first) return;
    if (!realLevelTm_) realLevelTm_ = Engine::Current().FindWithTag("Models");
    SceneObject* facing = facingTm_.Get();
    if (!realLevelTm_ || !facing) return;

    const Vec3 f = main->GetTransform().Forward();
    // The offset is not normalised, so kViewAlignment fits a marker child one unit away, where
    // 0.99 allows about 8 degrees. At two units the same limit would let about 60 degrees pass.
    const Vec3 v = facing->GetTransform().Position() - GetTransform().Position();
    for (std::size_t i = 0; i < Placers.size(); ++i) {
        // A facing that points up or down needs no camera test: an offset of (0, 1, 0) mounts at
        // once, whichever way the camera looks.
        if (v.y > kUpright || v.y < -kUpright) {
            StartMounting(i);
            return;
        }
        float c = glm::dot(v, f);
        // Looking against the facing gives about -1, which counts as 1 here.
        if (BiDirectional) c = std::abs(c);
        if (c > kViewAlignment) StartMounting(i);
    }
}

void MirrorPlacer::OnTriggerExit(Collider& other) {
    if (isTrigger_ && OnWalkerProxyLayer(other)) switchMode_ = true;
}

void MirrorPlacer::StartMounting(std::size_t index) {
    Routine routine = Mounting(Ref<MirrorPlacer>(this), index);
    // The game manager outlives the placer, but an inactive object runs no routine.
    GameManager* game = GameManager::Instance();
    if (game && game->Object().ActiveInHierarchy()) {
        game->Start(std::move(routine));
    } else {
        Start(std::move(routine));
    }
}

// Static and given a Ref, because the game manager may run it and the placer can be gone when the
// delay ends. That is why the placer, the mirror and the index are all checked again after the
// wait.
Routine MirrorPlacer::Mounting(Ref<MirrorPlacer> self, std::size_t index) {
    MirrorPlacer* placer = self.Get();
    if (!placer || !placer->mirror) co_return;
    placer->placing_ = true;
    if (placer->Delay > 0) co_await Seconds(placer->Delay);
    placer = self.Get();
    if (!placer) co_return;
    Mirror* target = placer->mirror.Get();
    if (target && index < placer->Placers.size() && placer->Placers[index])
        target->Placing(placer->Placers[index]);
    // Cleared even if the mirror or mount has vanished, or this placer would refuse every later
    // contact.
    placer->placing_ = false;
}

void MirrorPlacer::PlaceMirror() {
    Mirror* found = FindMirror();
    if (!found) return;
    // Taking it down parks it and gives the clipped mirror-world colliders back.
    found->Object().SetActive(false);
    Start(PutUp());
}

Routine MirrorPlacer::PutUp() {
    if (!FindMirror()) co_return;
    co_await NextFrame();
    // Read again after the wait, as the mirror may have been destroyed during that frame.
    Mirror* found = mirror.Get();
    if (!found) co_return;
    SetEnabled(true);
    // Range and mode are handed over before Placing, so the mirror goes up with them already set.
    found->TranslateRange = TranslateRange;
    SwitchMirrorMode();
    if (Placers.empty()) found->Placing({});
}

void MirrorPlacer::SwitchMirrorMode() {
    Mirror* found = mirror.Get();
    if (!ModeSwitch || !found || !switchMode_) return;
    switchMode_ = false;
    // Nothing records the mode set, so every switch starts the cycle afresh at its first step.
    if (currMode_ == Mirror::EMODE_None) found->SwitchMode(Mirror::EMODE_All);
}

}  // namespace sl
