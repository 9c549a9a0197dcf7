#include "story/dialogue_trigger.h"

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "platform/scene/run_wide.h"
#include "platform/scene/scene_object.h"
#include "player/input_manager.h"

namespace sl {

void DialogueTrigger::Describe(TypeInfo<DialogueTrigger>& type) {
    type.Field("cameraDir", &DialogueTrigger::cameraDir)
        .Field("lockPlayer", &DialogueTrigger::lockPlayer)
        .Field("NoticeBubble", &DialogueTrigger::NoticeBubble)
        .Operation("ContinueBtnPress", &DialogueTrigger::ContinueBtnPress);
}

Ref<DialogueTrigger>& DialogueTrigger::sCurrDialogue() {
    static RunWide<Ref<DialogueTrigger>> current;
    return *current;
}

void DialogueTrigger::ContinueBtnPress(int keyCode) {
    InputManager* input = InputManager::Instance();
    if (input && input->IsMobile() && keyCode == continueKey_) continueBtnPressed_ = true;
}

void DialogueTrigger::OnEnable() {
    if (LevelManager* level = LevelManager::Instance())
        level->OnPlayerDie.Add(this, &DialogueTrigger::OnPlayerDie);
    if (cameraDir == Vec3(0)) StartDialogue();
}

void DialogueTrigger::OnDisable() {
    if (LevelManager* level = LevelManager::Instance()) level->OnPlayerDie.RemoveAll(*this);
    if (sCurrDialogue().Get() == this) sCurrDialogue() = nullptr;
}

void DialogueTrigger::StartDialogue() {
    // Starting a dialogue finishes the one that runs.
    sCurrDialogue() = this;
    if (NoticeBubble) NoticeBubble->SetActive(false);
    GameManager* game = GameManager::Instance();
    if (lockPlayer && game) game->CanMove = false;
}

}  // namespace sl
