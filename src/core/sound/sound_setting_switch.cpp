/*
 * Shows a stored sound setting on the toggle or slider of its own object when it wakes. Later
 * changes go the other way: the operations pass them to the sound manager, which applies and
 * stores them. Nothing is written to the store here, and without a manager a change is dropped.
 */
#include "core/sound/sound_setting_switch.h"

#include "core/sound/sound_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

namespace sl {

void SoundSettingSwitch::Describe(TypeInfo<SoundSettingSwitch>& type) {
    type.Operation("ToggleBackGroundMusic", &SoundSettingSwitch::ToggleBackGroundMusic)
        .Operation("ToggleSFX", &SoundSettingSwitch::ToggleSFX)
        .Operation("AdjustBGMusicVolume", &SoundSettingSwitch::AdjustBGMusicVolume)
        .Operation("AdjustSFXVolume", &SoundSettingSwitch::AdjustSFXVolume);
}

void SoundSettingSwitch::OnWake() {
    // The widget's object name is its key.
    const std::string& key = Object().Name();
    // An object named "BgMusic" with a toggle shows on for a stored 1 and off for 0. With no such
    // key, the widget keeps its scene value.
    if (!Prefs().HasKey(key)) return;
    // Set without notifying, so showing the stored value does not come back as a change by the
    // player.
    if (Toggle* toggle = GetComponent<Toggle>()) toggle->SetIsOnWithoutNotify(Prefs().GetInt(key) > 0);
    if (Slider* slider = GetComponent<Slider>()) slider->SetValueWithoutNotify(Prefs().GetFloat(key));
}

void SoundSettingSwitch::ToggleBackGroundMusic(bool on) {
    if (SoundManager* manager = SoundManager::Instance()) manager->ToggleBackGroundMusic(on);
}
void SoundSettingSwitch::ToggleSFX(bool on) {
    if (SoundManager* manager = SoundManager::Instance()) manager->ToggleSFX(on);
}
void SoundSettingSwitch::AdjustBGMusicVolume(float scale) {
    if (SoundManager* manager = SoundManager::Instance()) manager->AdjustBGMusicVolume(scale);
}
void SoundSettingSwitch::AdjustSFXVolume(float scale) {
    if (SoundManager* manager = SoundManager::Instance()) manager->AdjustSFXVolume(scale);
}

}  // namespace sl
