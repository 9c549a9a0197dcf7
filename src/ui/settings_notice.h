#pragma once
/// A timed notice: its text (the language's "UI/" `SettingsName` ".txt" file, or the scene's text
/// when no name is given) fades in, stays, fades out and is gone; it may lock the player from the
/// moment it shows until its fade out begins. It runs once per wake.

#include <string>
#include <string_view>

#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "platform/scene/type_info.h"

namespace sl {

class CanvasGroup;
class Text;

class SettingsNotice final : public Component {
public:
    static constexpr std::string_view kErrorLine = "SettingsNotice::LoadInfo>+++++++ Error! +++++++";

    /// Seconds of the fade in, and of the fade out.
    float FadeInOutDuration = 1;
    /// Seconds from the start of the fade in to the start of the fade out.
    float Duration = 3;
    /// The notice's text file; empty keeps the scene's text.
    std::string SettingsName = "SettingsNotice";
    bool LockPlayer = false;

    static void Describe(TypeInfo<SettingsNotice>& type);

    /// Releases the player and hides the notice.
    void Hide();
    void FadeIn();
    void FadeOut();
    /// Nothing unless `LockPlayer` is set.
    void lockPlayer(bool Lock);

    Text* NoticeText() const;
    bool Showing() const { return hideRoutine_.IsRunning(); }

private:
    void OnWake() override;
    void OnDisable() override;
    /// Starts the show-and-hide routine; the player is locked only once it runs.
    void Show();
    Routine hideCo();
    static Routine LoadInfo(Ref<SettingsNotice> notice);

    Ref<Text> notice_;
    Ref<CanvasGroup> canvas_;
    RoutineHandle hideRoutine_;
    Ref<SceneObject> player_;
};

}  // namespace sl
