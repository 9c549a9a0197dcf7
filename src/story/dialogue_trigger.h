#pragma once
/// Runs one dialogue: lines from the line source on the same object, shown in the scene's
/// dialogue panel and advanced by continue input, a timer or a video timeline, with optional
/// skipping, player lock, music swaps and trigger arrays at start and end. Only one runs at a
/// time: it is published as `sCurrDialogue`, which pausing and other pieces test before acting.

#include <functional>
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"

namespace sl {

class AudioSource;
class Button;
class Collider;
class Dialogues;
class Dialogues_NoWindow;
class SceneObject;
class Text;
class Timeline;
class Trigger;
class UiImage;

class DialogueTrigger : public Component {
public:
    static constexpr float kCameraLookDot = 0.95f;

    Ref<Dialogues> npc;
    Ref<SceneObject> dialoguePanel;
    int dialogueFrameId = 0;
    int dialogueWordId = 0;
    Ref<Text> nameText;
    Ref<Text> dialogueText;
    Ref<Text> rightText;
    Ref<UiImage> enterImg;
    Ref<Button> continueBtn;
    bool skipable = true;
    Ref<Button> skipBtn;
    bool videoDialogue = false;
    Ref<Timeline> videoDirector;
    float videoSkipSpeed = 10;
    bool playInitial = false;
    bool DisableWhenFinished = true;
    Ref<SceneObject> player;
    /// Seconds between the start and the first line.
    float delay = 0.5f;
    std::vector<Ref<SceneObject>> triggersWhenStart;
    std::vector<Ref<SceneObject>> triggersWhenFinished;
    /// When not zero, the dialogue waits for the camera to look along it.
    Vec3 cameraDir{0};
    bool lockPlayer = false;
    bool lockPlayerController = false;
    bool resetPlayerHorizontalSpeed = true;
    bool AllowCamOrbit = false;
    bool UnlockPlayerWhenSpecialKey = true;
    bool UnlockPlayerWhenFinished = true;
    /// Hidden when the dialogue starts (and for fired triggers when the level starts).
    Ref<SceneObject> NoticeBubble;
    Ref<SceneObject> NoticeSfx;
    Ref<AudioSource> bgSound;
    float soundFadeInDuration = 1;
    float soundFadeOutDuration = 1;
    /// Level music volume at the end; 0 or less restores nothing.
    float BgSoundVolumeWhenFinished = 1;
    Ref<SceneObject> bgSoundGo;
    /// The level triggers on this object count as fired only once the dialogue has finished.
    bool allowReentrance = false;
    Color debugColor{0, 1, 0, 0.2f};

    static void Describe(TypeInfo<DialogueTrigger>& type);

    /// The running dialogue; empty while none runs.
    static Ref<DialogueTrigger>& sCurrDialogue();

    /// Shows the line source's current line.
    void Display(bool needClickToContinue);
    /// One step on in the line source, then shows it.
    void Progress(bool needClickToContinue);
    void ClickToContinue();
    void SkipDialogue();
    void Finish();
    /// A continue press from an on-screen button: counts only with touch controls and the
    /// current line's continue key.
    void ContinueBtnPress(int keyCode);
    /// The continue button, interactable, with `action` as its only listener.
    void BindContinueButton(std::function<void()> action);
    void HideDialogue();
    void LockPlayer(bool lock);
    void WaitSpecialContinue();

    bool Skipable() const { return skipable; }
    void SetSkipable(bool value) { skipable = value; }
    bool VideoDialogue() const { return videoDialogue; }
    void SetVideoDialogue(bool value) { videoDialogue = value; }
    Timeline* VideoDirector() const;
    void SetVideoDirector(Timeline* timeline);
    bool NextEnd() const { return nextEnd; }
    void SetNextEnd(bool value) { nextEnd = value; }
    /// The current line's continue key (0: none).
    int ContinueKey() const { return _continueKey; }
    /// The hint shown for a line's continue key.
    static std::string KeyHint(int keyCode);

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStep() override;

private:
    bool HasLineSource() const;
    /// True when a dialogue other than this one runs.
    bool OtherIsCurrent() const;
    /// Starts a routine on the game manager, so that it outlives this object's deactivation.
    RoutineHandle StartHosted(Routine routine);
    void BeginStart();
    Routine StartDialogue();
    Routine display(std::string speaker, int keyId, bool needClick);
    Routine StartTimer();
    void ShowPanel();
    void ChooseFrameAndWords();
    void PrepareSkipButton();
    /// Shown and interactable, with `SkipDialogue` as its only listener.
    void BindSkipButton(Button& skip);
    void FadeContinue();
    void CheckContinueBtnPressed();
    /// The keyboard's continue for the current line: Return or keypad Enter, else its own key.
    bool ContinueKeyDown() const;
    /// A click gives the continue button the focus, and the event system's submit would then
    /// press it on the very key this dialogue takes itself: one input, two lines.
    void KeepFocusOffContinue();
    void TakeContinueInput();
    void OnPlayerDie();
    /// Stops this dialogue's start, line and timer routines, so none acts after it ended.
    void CancelPending();
    void SetPanelActive(bool active);
    void StartSound();
    void EndSound();
    Routine FadeIn(Ref<AudioSource> audio, float volume);
    Routine FadeOut(Ref<AudioSource> audio);
    void SetFadedVolume(AudioSource& audio, float volume);
    static AudioSource* GetBgSoundSource();

    float _fadeTime = 0;
    float _bgSoundVolumeOrg = 1;
    float _bgSoundVolume = 0;
    bool nextEnd = false;
    float _delay = 0;
    float _duration = 0;
    Ref<SceneObject> _dialogueFrame;
    Ref<SceneObject> _dialogueWord;
    Ref<Text> _nameText;
    Ref<Text> _dialogueText;
    Ref<Text> _rightText;
    Ref<UiImage> _enterImg;
    std::vector<Ref<Trigger>> _triggers;
    int _continueKey = 0;
    Vec3 _cameraDir{0};
    RoutineHandle hintBlink_;
    Ref<SceneObject> _bgSoundGoSaved;
    Ref<Dialogues_NoWindow> _dialogueNoWindow;
    bool _continueBtnPressed = false;
    RoutineHandle startRoutine_;
    RoutineHandle lineRoutine_;
    RoutineHandle timerRoutine_;
};

}  // namespace sl
