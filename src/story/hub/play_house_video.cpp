/*
 * Turns the component's fields into one house video call each time the object is enabled, after
 * switching off the level's camera and GUI if asked.
 */
#include "story/hub/play_house_video.h"

#include "platform/scene/camera.h"
#include "platform/scene/scene_object.h"
#include "story/house/house.h"
#include "ui/gui_manager.h"

namespace sl {

void PlayHouseVideo::Describe(TypeInfo<PlayHouseVideo>& type) {
    type.Field("VideoId", &PlayHouseVideo::VideoId)
        .Field("startTime", &PlayHouseVideo::startTime)
        .Field("stopTime", &PlayHouseVideo::stopTime)
        .Field("PartId", &PlayHouseVideo::PartId)
        .Field("PlaySound", &PlayHouseVideo::PlaySound)
        .Field("PlayBackward", &PlayHouseVideo::PlayBackward)
        .Field("Speed", &PlayHouseVideo::Speed)
        .Field("DisableMainCam", &PlayHouseVideo::DisableMainCam)
        .Field("DisableGameUI", &PlayHouseVideo::DisableGameUI);
}

void PlayHouseVideo::OnEnable() {
    House* house = House::Instance();
    // Checked first, so that without a house the camera and GUI are not switched off for a video
    // that never plays.
    if (!house) return;
    if (Camera* main = Camera::Main(); DisableMainCam && main) main->Object().SetActive(false);
    if (GUIManager* gui = GUIManager::Instance(); DisableGameUI && gui) gui->Object().SetActive(false);
    // A backward run takes no sound, part or start time; those fields count only forward.
    if (PlayBackward)
        house->PlayBackwardVideoEvent(VideoId, Speed, stopTime);
    else
        house->PlayerVideoEvent(VideoId, PlaySound, PartId, startTime, stopTime, nullptr);
}

}  // namespace sl
