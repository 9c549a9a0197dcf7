/*
 * Runs one dialogue from its start to its finish. Enabling it leads to BeginStart, at once or when
 * OnStep sees the camera look along cameraDir; StartDialogue then ends any other dialogue, takes
 * the run-wide slot, waits for the delay and the lines, and shows the first one. Continue input
 * becomes a click on the continue button, whose usual action calls Progress to move the line
 * source on and show the result. Finish and OnPlayerDie both stop pending routines, hide the panel
 * and empty the slot, but only Finish sets nextEnd and starts triggersWhenFinished.
 */
#include "story/dialogue_trigger.h"

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/sound/sound_manager.h"
#include "level/trigger.h"
#include "platform/animation/timeline.h"
#include "platform/audio/audio_source.h"
#include "platform/input/input.h"
#include "platform/scene/camera.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/scene/run_wide.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "player/input_manager.h"
#include "player/quillo_controller.h"
#include "story/cues/third_person_user_control.h"
#include "story/dialogue/dialogue_point.h"
#include "story/dialogue/dialogues.h"
#include "story/dialogue/dialogues_no_window.h"
#include "ui/gui_manager.h"

namespace sl {

namespace {
constexpr std::string_view kPlayerTag = "Player";
constexpr std::string_view kContinueButton = "Button";
constexpr std::string_view kSkipButton = "Skip";
constexpr std::string_view kSubmitButton = "Submit";
/// At or below this time scale a paused game takes no continue input.
constexpr float kStoppedTimeScale = 0.01f;
/// Seconds each line of a skipped video dialogue stays.
constexpr float kSkippedLineSeconds = 0.1f;
constexpr int kReturnKey = 13;
constexpr int kKeypadEnterKey = 271;
constexpr int kSpaceKey = 32;
constexpr int kRightKey = 275;
constexpr int kLeftKey = 276;

Button* ButtonUnder(SceneObject* panel, std::string_view name) {
    SceneObject* child = panel ? panel->FindChild(name) : nullptr;
    return child ? child->GetComponent<Button>() : nullptr;
}
}  // namespace

void DialogueTrigger::Describe(TypeInfo<DialogueTrigger>& type) {
    type.Field("npc", &DialogueTrigger::npc)
        .Field("dialoguePanel", &DialogueTrigger::dialoguePanel)
        .Field("dialogueFrameId", &DialogueTrigger::dialogueFrameId)
        .Field("dialogueWordId", &DialogueTrigger::dialogueWordId)
        .Field("nameText", &DialogueTrigger::nameText)
        .Field("dialogueText", &DialogueTrigger::dialogueText)
        .Field("rightText", &DialogueTrigger::rightText)
        .Field("enterImg", &DialogueTrigger::enterImg)
        .Field("continueBtn", &DialogueTrigger::continueBtn)
        .Field("skipable", &DialogueTrigger::skipable)
        .Field("skipBtn", &DialogueTrigger::skipBtn)
        .Field("videoDialogue", &DialogueTrigger::videoDialogue)
        .Field("videoDirector", &DialogueTrigger::videoDirector)
        .Field("videoSkipSpeed", &DialogueTrigger::videoSkipSpeed)
        .Field("playInitial", &DialogueTrigger::playInitial)
        .Field("DisableWhenFinished", &DialogueTrigger::DisableWhenFinished)
        .Field("player", &DialogueTrigger::player)
        .Field("delay", &DialogueTrigger::delay)
        .Field("triggersWhenStart", &DialogueTrigger::triggersWhenStart)
        .Field("triggersWhenFinished", &DialogueTrigger::triggersWhenFinished)
        .Field("cameraDir", &DialogueTrigger::cameraDir)
        .Field("lockPlayer", &DialogueTrigger::lockPlayer)
        .Field("lockPlayerController", &DialogueTrigger::lockPlayerController)
        .Field("resetPlayerHorizontalSpeed", &DialogueTrigger::resetPlayerHorizontalSpeed)
        .Field("AllowCamOrbit", &DialogueTrigger::AllowCamOrbit)
        .Field("UnlockPlayerWhenSpecialKey", &DialogueTrigger::UnlockPlayerWhenSpecialKey)
        .Field("UnlockPlayerWhenFinished", &DialogueTrigger::UnlockPlayerWhenFinished)
        .Field("NoticeBubble", &DialogueTrigger::NoticeBubble)
        .Field("NoticeSfx", &DialogueTrigger::NoticeSfx)
        .Field("bgSound", &DialogueTrigger::bgSound)
        .Field("soundFadeInDuration", &DialogueTrigger::soundFadeInDuration)
        .Field("soundFadeOutDuration", &DialogueTrigger::soundFadeOutDuration)
        .Field("BgSoundVolumeWhenFinished", &DialogueTrigger::BgSoundVolumeWhenFinished)
        .Field("bgSoundGo", &DialogueTrigger::bgSoundGo)
        .Field("allowReentrance", &DialogueTrigger::allowReentrance)
        .Field("debugColor", &DialogueTrigger::debugColor)
        .Operation("Display", &DialogueTrigger::Display)
        .Operation("Progress", &DialogueTrigger::Progress)
        .Operation("ClickToContinue", &DialogueTrigger::ClickToContinue)
        .Operation("SkipDialogue", &DialogueTrigger::SkipDialogue)
        .Operation("Finish", &DialogueTrigger::Finish)
        .Operation("ContinueBtnPress", &DialogueTrigger::ContinueBtnPress)
        .Operation("HideDialogue", &DialogueTrigger::HideDialogue)
        .Operation("LockPlayer", &DialogueTrigger::LockPlayer)
        .Operation("WaitSpecialContinue", &DialogueTrigger::WaitSpecialContinue);
}

// One slot shared by all dialogues, holding the running one. StartDialogue fills it and Finish and
// OnPlayerDie empty it, so a routine that finds another value there knows its dialogue was ended
// or replaced.
Ref<DialogueTrigger>& DialogueTrigger::sCurrDialogue() {
    static RunWide<Ref<DialogueTrigger>> current;
    return *current;
}

bool DialogueTrigger::OtherIsCurrent() const {
    const DialogueTrigger* current = sCurrDialogue().Get();
    return current && current != this;
}

bool DialogueTrigger::HasLineSource() const {
    return bool(npc) || bool(_dialogueNoWindow);
}

Timeline* DialogueTrigger::VideoDirector() const {
    return videoDirector.Get();
}

void DialogueTrigger::SetVideoDirector(Timeline* timeline) {
    videoDirector = timeline;
}

void DialogueTrigger::OnWake() {
    if (!playInitial) SetEnabled(false);
    // Settled before the button lookups below, which search under this panel.
    if (!dialoguePanel) {
        if (GUIManager* gui = GUIManager::Instance()) dialoguePanel = gui->DialoguePanel;
    }
    _nameText = nameText;
    _dialogueText = dialogueText;
    _rightText = rightText;
    for (const Ref<Text>& text : {_nameText, _dialogueText, _rightText}) {
        if (Text* shown = text.Get()) shown->SetText("");
    }
    _enterImg = enterImg;
    if (UiImage* mark = _enterImg.Get()) mark->SetEnabled(false);
    if (!continueBtn) continueBtn = ButtonUnder(dialoguePanel.Get(), kContinueButton);
    if (!skipBtn) skipBtn = ButtonUnder(dialoguePanel.Get(), kSkipButton);
    // Without allowReentrance _triggers stays empty, so the loop over it in OnPlayerDie does
    // nothing.
    if (allowReentrance) {
        for (Trigger* trigger : Object().GetComponents<Trigger>()) _triggers.emplace_back(trigger);
    }
    if (AudioSource* own = bgSound.Get()) _bgSoundVolumeOrg = own->Volume();
    _cameraDir = cameraDir;
    _dialogueNoWindow = Object().GetComponent<Dialogues_NoWindow>();
}

void DialogueTrigger::OnEnable() {
    if (LevelManager* level = LevelManager::Instance())
        level->OnPlayerDie.Add(this, &DialogueTrigger::OnPlayerDie);
    // A zero cameraDir means no look is required; otherwise OnStep starts the dialogue.
    if (cameraDir == Vec3(0)) BeginStart();
}

// Leaves startRoutine_ running. It also clears nextEnd, so code that disables the dialogue and
// needs nextEnd set must set it afterwards, as Finish does.
void DialogueTrigger::OnDisable() {
    StopRoutine(hintBlink_);
    hintBlink_ = {};
    if (LevelManager* level = LevelManager::Instance()) level->OnPlayerDie.RemoveAll(*this);
    nextEnd = false;
}

RoutineHandle DialogueTrigger::StartHosted(Routine routine) {
    // Without a game manager (a bare test scene) the dialogue still runs, on its own object.
    if (GameManager* game = GameManager::Instance()) return game->Start(std::move(routine));
    return Start(std::move(routine));
}

void DialogueTrigger::BeginStart() {
    // Enabled again while still starting or showing: the old routines would finish it twice.
    CancelPending();
    startRoutine_ = StartHosted(StartDialogue());
    // StartDialogue may finish another dialogue, and that Finish can release the player. Locking
    // after the start keeps a release that happens during the start call from undoing this lock.
    LockPlayer(true);
}

Routine DialogueTrigger::StartDialogue() {
    // Done before the slot is taken, because the other dialogue's Finish empties it; the other way
    // round this dialogue would lose the slot at once.
    if (OtherIsCurrent()) sCurrDialogue()->Finish();
    sCurrDialogue() = this;
    if (SceneObject* bubble = NoticeBubble.Get()) bubble->SetActive(false);
    const SoundManager* sound = SoundManager::Instance();
    if (SceneObject* sfx = NoticeSfx.Get(); sfx && sound && sound->SfxOn) sfx->SetActive(true);
    nextEnd = false;
    co_await Seconds(delay);

    BindContinueButton([this] { ClickToContinue(); });
    PrepareSkipButton();
    // npc wins when both sources exist. SetTree returns only after the source has become ready, so
    // the code below can rely on its lines.
    if (Dialogues* tree = npc.Get()) {
        co_await tree->SetTree("Start");
    } else if (Dialogues_NoWindow* list = _dialogueNoWindow.Get()) {
        co_await list->SetTree("Start");
    }
    // Read only after SetTree, since parsing the file can clear Skipable. SkipDialogue tests
    // skipable again at each click, so a skip button shown earlier has no effect once it is false.
    if (skipable && _dialogueNoWindow) skipable = _dialogueNoWindow->Skipable;
    // From here on a finish may come from within this routine; it must not stop it.
    startRoutine_ = {};
    if (Dialogues* tree = npc.Get(); tree && !tree->CurrentWindow()) {
        // A tree without a first window or a "Start" tab would never show nor end.
        Finish();
        co_return;
    }
    Display(true);
    // Finished at its first line (or replaced): its start effects would outlive it.
    if (sCurrDialogue().Get() != this) co_return;
    if (GameManager* game = GameManager::Instance()) {
        for (const Ref<SceneObject>& element : triggersWhenStart) game->StartTrigger(element);
    }
    if (SceneObject* music = bgSoundGo.Get()) {
        if (SoundManager* manager = SoundManager::Instance()) {
            // Kept before SetBgMusic replaces it, so that Finish can put it back.
            _bgSoundGoSaved = manager->BgObject();
            manager->SetBgMusic(music);
        }
    }
    StartSound();
}

// The button keeps one action, the last one bound: clearing first means a press does not also run
// the action of an earlier line or dialogue. DialoguePoint relies on this to swap ClickToContinue
// for its ResumeTimeline.
void DialogueTrigger::BindContinueButton(std::function<void()> action) {
    Button* button = continueBtn.Get();
    if (!button) return;
    button->SetInteractable(true);
    button->OnClick.listeners.Clear();
    button->OnClick.listeners.Add(*this, std::move(action));
}

void DialogueTrigger::PrepareSkipButton() {
    if (!skipBtn) skipBtn = ButtonUnder(dialoguePanel.Get(), kSkipButton);
    Button* skip = skipBtn.Get();
    if (!skip) return;
    if (skipable) {
        BindSkipButton(*skip);
    } else {
        skip->Object().SetActive(false);
    }
}

void DialogueTrigger::BindSkipButton(Button& skip) {
    skip.Object().SetActive(true);
    skip.SetInteractable(true);
    skip.OnClick.listeners.Clear();
    skip.OnClick.listeners.Add(*this, [this] { SkipDialogue(); });
}

void DialogueTrigger::ClickToContinue() {
    if (_duration > 0) return;
    Progress(true);
}

// The result of Next is ignored: Display is called even when the source could not move. At a
// choice the tree stays, since only NextChoice leads out of it.
void DialogueTrigger::Progress(bool needClickToContinue) {
    if (Dialogues* tree = npc.Get()) {
        tree->Next();
    } else if (Dialogues_NoWindow* list = _dialogueNoWindow.Get()) {
        list->Next();
    }
    Display(needClickToContinue);
}

void DialogueTrigger::SkipDialogue() {
    if (!skipable) return;
    if (!videoDialogue) {
        Finish();
        return;
    }
    // Points are looked for among the direct children. One not yet active gets the short duration
    // too, so it will neither halt the timeline nor wait for a press.
    for (std::size_t i = 0; i < Object().ChildCount(); ++i) {
        if (DialoguePoint* point = Object().Child(i).GetComponent<DialoguePoint>()) {
            point->ResumeTimeline();
            point->duration = kSkippedLineSeconds;
        }
    }
    // Comes last, since each ResumeTimeline above sets its timeline's speed to 1.
    if (Timeline* timeline = videoDirector.Get()) timeline->SetSpeed(videoSkipSpeed);
}

// Handles are emptied after the stop, so a second call finds nothing to stop. A routine that may
// itself call Finish must empty its own handle first, as StartDialogue does, or it would be
// stopped halfway.
void DialogueTrigger::CancelPending() {
    for (RoutineHandle* pending : {&startRoutine_, &lineRoutine_, &timerRoutine_}) {
        if (*pending) StopRoutine(*pending);
        *pending = {};
    }
}

void DialogueTrigger::Finish() {
    // Comes first, so that no pending routine can act on the dialogue while it is being taken
    // down.
    CancelPending();
    sCurrDialogue() = nullptr;
    HideDialogue();
    if (UnlockPlayerWhenFinished) LockPlayer(false);
    EndSound();
    if (bgSoundGo) {
        if (SoundManager* manager = SoundManager::Instance()) manager->SetBgMusic(_bgSoundGoSaved.Get());
    }
    if (allowReentrance) {
        for (const Ref<Trigger>& trigger : _triggers) {
            if (Trigger* live = trigger.Get()) live->SaveTriggered();
        }
    }
    if (DisableWhenFinished) SetEnabled(false);
    // Set after SetEnabled, because OnDisable clears it.
    nextEnd = true;
    // Started last: an object that begins another dialogue here finds the slot empty, so that
    // dialogue does not call Finish on this one a second time.
    if (GameManager* game = GameManager::Instance()) {
        for (const Ref<SceneObject>& element : triggersWhenFinished) game->StartTrigger(element);
    }
}

void DialogueTrigger::OnPlayerDie() {
    if (sCurrDialogue().Get() != this || nextEnd) return;
    for (const Ref<Trigger>& trigger : _triggers) {
        if (Trigger* live = trigger.Get()) live->onPlayerRespawnInThisCheckpoint(nullptr, nullptr);
    }
    // The run is dropped rather than finished: triggersWhenFinished do not start, and
    // LockPlayer(false) is called even if UnlockPlayerWhenFinished is off.
    CancelPending();
    HideDialogue();
    LockPlayer(false);
    sCurrDialogue() = nullptr;
    // Arms the camera check again, which OnStep switches off by zeroing _cameraDir.
    _cameraDir = cameraDir;
    SetEnabled(false);
}

// Sets or clears flags without counting, so one unlock undoes several locks. With lockPlayer off
// it does nothing in either direction, and the same holds when neither player nor an object with
// the player tag is found.
void DialogueTrigger::LockPlayer(bool lock) {
    if (!lockPlayer) return;
    SceneObject* target = player.Get();
    if (!target && Engine::Exists()) target = Engine::Current().FindWithTag(kPlayerTag);
    if (!target) return;
    auto* controller = target->GetComponent<QuilloController>();
    if (!controller) {
        // A hub character has no controller: its user control holds it still.
        if (auto* user = target->GetComponent<ThirdPersonUserControl>()) user->StopMovement = lock;
        return;
    }
    InputManager* input = InputManager::Instance();
    GameManager* game = GameManager::Instance();
    controller->IsLocked = lock;
    if (lockPlayerController) controller->SetEnabled(!lock);
    if (lock) {
        if (resetPlayerHorizontalSpeed) controller->SetHorizontalForce(0);
        if (input) {
            input->ForbidInput = true;
            if (!AllowCamOrbit) input->ForbidRotation = true;
        }
        if (game) game->FreezeCharacter();
        return;
    }
    if (input) {
        // Both are cleared even when AllowCamOrbit left the rotation free at the lock, so a block
        // set elsewhere ends here too.
        input->ForbidInput = false;
        input->ForbidRotation = false;
    }
    if (game) game->CanMove = true;
}

void DialogueTrigger::WaitSpecialContinue() {
    // Only frees the player and does not advance the line. Key 0 stands for the ordinary continue
    // input and frees nobody.
    if (lockPlayer && _continueKey != 0 && Input::GetKeyDown(_continueKey) && UnlockPlayerWhenSpecialKey)
        LockPlayer(false);
}

void DialogueTrigger::ContinueBtnPress(int keyCode) {
    InputManager* input = InputManager::Instance();
    // Only notes the press; TakeContinueInput acts on it later. A key other than the line's own is
    // ignored.
    if (input && input->IsMobile() && keyCode == _continueKey) _continueBtnPressed = true;
}

bool DialogueTrigger::ContinueKeyDown() const {
    if (_continueKey == 0) return Input::GetKeyDown(kReturnKey) || Input::GetKeyDown(kKeypadEnterKey);
    return Input::GetKeyDown(_continueKey);
}

void DialogueTrigger::CheckContinueBtnPressed() {
    const InputManager* input = InputManager::Instance();
    // The touch branch only sets the flag and does not assign false, because ContinueBtnPress may
    // have set it since the last step and that press would be lost.
    if (input && input->IsMobile()) {
        // Touch presses arrive through `ContinueBtnPress`. The game runs in touch mode whenever its
        // GUI is up, keyboard or not, and keys press the on-screen controls: a keyed line would
        // otherwise wait for ever at a keyboard. A pad's submit stands likewise for the panel's own
        // button; its jump and turn buttons come as their on-screen buttons' keys.
        if (ContinueKeyDown() || (_continueKey == 0 && Input::GetButtonDown(kSubmitButton)))
            _continueBtnPressed = true;
    } else if (GameManager::JoyStick()) {
        switch (_continueKey) {
            case 0:
                _continueBtnPressed = Input::GetButtonDown(kSubmitButton);
                break;
            case kLeftKey:
                _continueBtnPressed = Input::GetButtonDown("RotateLeft");
                break;
            case kRightKey:
                _continueBtnPressed = Input::GetButtonDown("RotateRight");
                break;
            case kSpaceKey:
                _continueBtnPressed = Input::GetButtonDown("Jump");
                break;
            default:
                break;
        }
    } else {
        _continueBtnPressed = ContinueKeyDown();
    }
    // Runs before TakeContinueInput clicks the button, so the player is already free when the
    // bound action runs.
    if (_continueKey != 0 && lockPlayer && _continueBtnPressed && UnlockPlayerWhenSpecialKey)
        LockPlayer(false);
}

void DialogueTrigger::KeepFocusOffContinue() {
    EventSystem* events = EventSystem::Current();
    const Button* button = continueBtn.Get();
    if (events && button && events->Selected() == &button->Object()) events->SetSelected(nullptr);
}

void DialogueTrigger::TakeContinueInput() {
    const GameManager* game = GameManager::Instance();
    // Both must hold: a pause at scale 0 blocks input, while one that leaves time running at 1
    // does not.
    if (game && game->Paused() && Time::TimeScale() <= kStoppedTimeScale) return;
    Button* button = continueBtn.Get();
    const SceneObject* panel = dialoguePanel.Get();
    if (!panel || !panel->ActiveInHierarchy() || !button || _duration > 0) return;
    CheckContinueBtnPressed();
    if (_continueBtnPressed) {
        // Going through the button runs whatever BindContinueButton installed last, so keys and
        // clicks share one path.
        button->OnClick.Invoke();
        if (AudioSource* click = button->GetComponent<AudioSource>(); click && click->Clip())
            click->PlayOneShot(click->Clip());
    }
    // Emptied so that one press gives one click, also where the next check leaves the flag alone.
    _continueBtnPressed = false;
}

void DialogueTrigger::OnStep() {
    if (allowReentrance) {
        for (const Ref<Trigger>& trigger : _triggers) {
            if (Trigger* live = trigger.Get()) live->RestoreTriggered();
        }
    }
    KeepFocusOffContinue();
    TakeContinueInput();
    // Set anew at each step, so changes to the music switch or the volume scale take effect
    // without a restart: a volume of 0.8 at scale 0.5 gives 0.4.
    if (AudioSource* own = bgSound.Get()) {
        if (const SoundManager* sound = SoundManager::Instance())
            own->SetVolume(sound->MusicOn ? _bgSoundVolume * sound->BgVolumeScale() : 0);
    }
    // Armed only while _cameraDir is not zero. For unit vectors the dot product is the cosine of
    // the angle between them, 1 when the camera looks exactly along the direction; _cameraDir is
    // not normalized here, so its length weighs in. Zeroing it after the start keeps the dialogue
    // from starting again at the next step.
    if (_cameraDir != Vec3(0)) {
        const Camera* camera = Camera::Main();
        if (camera && glm::dot(camera->GetTransform().Forward(), _cameraDir) > kCameraLookDot) {
            BeginStart();
            _cameraDir = Vec3(0);
        }
    }
}

}  // namespace sl
