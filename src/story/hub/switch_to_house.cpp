#include "story/hub/switch_to_house.h"

#include "platform/render/effects/bloom.h"
#include "platform/render/render_targets.h"
#include "platform/scene/camera.h"
#include "platform/scene/scene_object.h"
#include "story/office.h"

namespace sl {

void SwitchToHouse::OnEnable() {
    Camera* house = cameraHouse.Get();
    if (!house) return;
    SetBloom(true);
    houseTarget_ = TargetTexture(*house);
    SetTargetTexture(*house, nullptr);
    if (Camera* office = cameraOffice.Get()) office->Object().SetActive(false);
    // Through the hub, which remembers the level's camera: its hand-back after the video must find
    // it, and with the house on screen there is no main camera left to look up.
    if (Office* hub = Office::Instance()) {
        hub->EnableMainAudioListener(false);
    } else if (Camera* main = Camera::Main()) {
        main->Object().SetActive(false);
    }
}

void SwitchToHouse::OnDisable() {
    Camera* house = cameraHouse.Get();
    if (!house) return;
    SetTargetTexture(*house, houseTarget_);
    houseTarget_ = nullptr;
    SetBloom(false);
    if (Camera* office = cameraOffice.Get()) office->Object().SetActive(true);
}

void SwitchToHouse::SetBloom(bool enabled) const {
    if (Bloom* bloom = cameraHouse->Object().GetComponent<Bloom>()) bloom->SetEnabled(enabled);
}

}  // namespace sl
