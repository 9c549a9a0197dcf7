#pragma once
/// Binds a toggle or slider of the sound settings to the sound manager: it shows the stored value
/// of the key named like its object, and its operations forward to the manager.

#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

class SoundSettingSwitch final : public Component {
public:
    void ToggleBackGroundMusic(bool on);
    void ToggleSFX(bool on);
    void AdjustBGMusicVolume(float scale);
    void AdjustSFXVolume(float scale);

    static void Describe(TypeInfo<SoundSettingSwitch>& type);

private:
    void OnWake() override;
};

}  // namespace sl
