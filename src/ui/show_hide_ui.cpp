/*
 * Each frame turns new touches and left mouse presses into one test: the ray through the pressed
 * point must hit this object's own box. A hit hides the canvas and starts a routine that shows it
 * again.
 */
#include "ui/show_hide_ui.h"

#include <limits>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "platform/input/finger_gestures.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/raycast_hit.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "story/dialogue_trigger.h"

namespace sl {

namespace {
constexpr int kLeftMouseButton = 0;
}

void ShowHideUI::OnStart() {
    boxCollider_ = GetComponent<BoxCollider>();
    mainUICanvas_ = Engine::Current().FindWithTag(kCanvasTag);
}

void ShowHideUI::OnStep() {
    // Fingers are heard only while enabled, as the frame step runs only then.
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        if (touch.phase == TouchPhase::Began) OnFingerDown(touch.position);
    }
    // Should a touch also count as a mouse press, the second call finds the canvas inactive and
    // does nothing.
    if (Input::GetMouseButtonDown(kLeftMouseButton)) OnFingerDown(Input::MousePosition());
}

void ShowHideUI::OnFingerDown(Vec2 windowPosition) {
    GameManager* game = GameManager::Instance();
    BoxCollider* box = boxCollider_.Get();
    SceneObject* canvas = mainUICanvas_.Get();
    if (!game || !LevelManager::Instance() || !box || !canvas) return;
    if (DialogueTrigger::sCurrDialogue() || game->Paused() || !canvas->ActiveInHierarchy()) return;
    const std::optional<Ray> ray = FingerGestures::FingerRay(windowPosition);
    RaycastHit hit;
    // Only this box is tested, at any distance, so other colliders in front of it do not block the
    // tap.
    if (!ray || !box->Raycast(*ray, hit, std::numeric_limits<float>::infinity())) return;
    canvas->SetActive(false);
    // Hosted by the game manager, so the canvas comes back even if this object is disabled or
    // destroyed meanwhile.
    game->Start(RestoreUI(mainUICanvas_, duration));
}

Routine ShowHideUI::RestoreUI(Ref<SceneObject> canvas, float seconds) {
    co_await Seconds(seconds);
    if (SceneObject* c = canvas.Get()) c->SetActive(true);
}

}  // namespace sl
