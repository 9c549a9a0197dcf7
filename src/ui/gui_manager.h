#pragma once
/// The per-scene GUI: the scene's references to HUD, on-screen controls, pause screen, fader and
/// the level title card, and the operations through which the game drives them. Every reference
/// may be missing; each operation skips the parts whose reference is missing.

#include <memory>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/routine.h"
#include "platform/scene/type_info.h"
#include "platform/ui/animated_picture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "ui/start_logo.h"
#include "ui/start_menu.h"

namespace sl {

class LevelManager;

class GUIManager : public Singleton<GUIManager> {
public:
    /// One level's title texts: one line of the per-language title file.
    struct LevelName {
        std::vector<std::string> title0s;
        std::string title1;
        std::string btn;
    };

    Ref<SceneObject> HUD;
    Ref<SceneObject> PauseScreen;
    Ref<SceneObject> TimeSplash;
    Ref<CanvasGroup> Buttons;
    /// Child 0 is the movement pad, child 1 the joystick.
    Ref<CanvasGroup> Joystick;
    Ref<SceneObject> RotationBtns;
    Ref<Text> PointsText;
    Ref<Text> LevelText;
    Ref<UiImage> Fader;
    Ref<SceneObject> JetPackBar;
    Ref<sl::StartLogo> StartLogo;
    Ref<sl::StartMenu> StartMenu;
    Ref<AnimatedPicture> StartMenuPicturePlayer;
    AudioClip PauseGameClip;
    AudioClip ResumeGameClip;
    Ref<EventSystem> GUIEventSystem;
    /// Shown with the on-screen controls; its child "NonAdault" only in the approval edition.
    Ref<SceneObject> SystemSettings;
    /// Taken by every dialogue trigger that has no panel of its own.
    Ref<SceneObject> DialoguePanel;

    static void Describe(TypeInfo<GUIManager>& type) {
        type.Field("HUD", &GUIManager::HUD)
            .Field("PauseScreen", &GUIManager::PauseScreen)
            .Field("TimeSplash", &GUIManager::TimeSplash)
            .Field("Buttons", &GUIManager::Buttons)
            .Field("Joystick", &GUIManager::Joystick)
            .Field("RotationBtns", &GUIManager::RotationBtns)
            .Field("PointsText", &GUIManager::PointsText)
            .Field("LevelText", &GUIManager::LevelText)
            .Field("Fader", &GUIManager::Fader)
            .Field("JetPackBar", &GUIManager::JetPackBar)
            .Field("StartLogo", &GUIManager::StartLogo)
            .Field("StartMenu", &GUIManager::StartMenu)
            .Field("StartMenuPicturePlayer", &GUIManager::StartMenuPicturePlayer)
            .Field("PauseGameClip", &GUIManager::PauseGameClip)
            .Field("ResumeGameClip", &GUIManager::ResumeGameClip)
            .Field("GUIEventSystem", &GUIManager::GUIEventSystem)
            .Field("SystemSettings", &GUIManager::SystemSettings)
            .Field("DialoguePanel", &GUIManager::DialoguePanel)
            .Operation("SetHUDActive", &GUIManager::SetHUDActive)
            .Operation("SetAvatarActive", &GUIManager::SetAvatarActive)
            .Operation("SetMobileControlsActive", &GUIManager::SetMobileControlsActive)
            .Operation("SetPause", &GUIManager::SetPause)
            .Operation("SetJetpackBar", &GUIManager::SetJetpackBar)
            .Operation("SetTimeSplash", &GUIManager::SetTimeSplash)
            .Operation("RefreshPoints", &GUIManager::RefreshPoints)
            .Operation("SetLevelName", &GUIManager::SetLevelName)
            .Operation("SetMovementMode", &GUIManager::SetMovementMode)
            .Operation("SetRotationMethod", &GUIManager::SetRotationMethod)
            .Operation("SetupStartMenu", &GUIManager::SetupStartMenu)
            .Operation("ShowStartLogo", &GUIManager::ShowStartLogo)
            .Operation("HideStartLogo", &GUIManager::HideStartLogo)
            .Operation("ActivateStartMenu", &GUIManager::ActivateStartMenu)
            .Operation("HideStartMenu", &GUIManager::HideStartMenu)
            .Operation("PlayStartMenuGif", &GUIManager::PlayStartMenuGif)
            .Operation("EnablePauseMenuControlls", &GUIManager::EnablePauseMenuControlls);
    }

    /// `HUD` active; the points and level texts enabled.
    virtual void SetHUDActive(bool state);
    virtual void SetAvatarActive(bool state);
    /// On-screen control groups (alpha 1 or 0) and the system-settings group.
    virtual void SetMobileControlsActive(bool state);
    /// Pause screen on or off; the focus is remembered before opening and restored before closing.
    virtual void SetPause(bool state);
    virtual void SetJetpackBar(bool state);
    virtual void SetTimeSplash(bool state);
    /// "x" and the game manager's points.
    virtual void RefreshPoints();
    /// `LevelText` shows the name; a level scene's name ("Level_" and its id) shows that level's
    /// second title line instead, when the title file holds one.
    virtual void SetLevelName(std::string name);
    /// Fades the fader to opaque (true) or transparent (false) black, as a routine on this object;
    /// a fade to transparent deactivates the fader at its end.
    virtual void FaderOn(bool state, float duration);

    /// Only the movement group's child whose index is the mode (0 pad, 1 joystick) stays active.
    void SetMovementMode(bool joyStickMode);
    void SetRotationMethod(bool btnMode);

    /// The first call of a run loads the title file (a routine on the game manager); later calls
    /// fill the title card at once.
    void SetupStartMenu(int levelId);
    /// Holds the level manager inactive and hides the logo, which leads to the title card.
    void ShowStartMenu(LevelManager* lm);
    void ShowStartLogo();
    void HideStartLogo();
    /// Shows the title part, or starts the held level at once when there is none.
    void ActivateStartMenu();
    /// Hides the title part and starts the held level.
    void HideStartMenu();
    void PlayStartMenuGif();
    void EnablePauseMenuControlls(bool enable);

    /// The id-th level title record, or none.
    static const LevelName* GetLevelName(int id);
    /// Lines of "phrase|phrase,title1,btn"; lines with fewer than three fields are skipped.
    static std::vector<LevelName> ParseLevelNames(const std::string& text);
    /// The run's title list; none until the first level scene asks for it.
    static std::shared_ptr<std::vector<LevelName>>& LevelNames();

    /// The level manager the title card holds inactive.
    LevelManager* HeldLevelManager() const;

protected:
    void OnWake() override;
    void OnStart() override;
    void OnDisable() override;

private:
    static Routine LoadStartMenuInfo(int levelId);
    void ShowLevelName();

    Ref<LevelManager> currLevelManager_;
    Ref<AudioSource> sound_;
    Ref<SceneObject> currSelectedGo_;
    /// The name last given to `SetLevelName`, shown again when the titles arrive later.
    std::string levelName_;
};

}  // namespace sl
