#pragma once
/// One slot of the video pack's panel: its video is the pack's item at the slot's position.
/// Hovering shows the video's description with whether it can be played; a click plays it.

#include "platform/audio/audio_clip.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"
#include "platform/ui/pointer_event.h"

namespace sl {

class AudioSource;
class Button;
class VideoItem;

class VideoItemButton final : public Component, public PointerEnterHandler, public PointerExitHandler {
public:
    static constexpr std::string_view kPlayableHint = "<color=green>[ 鼠标左键点击播放 ]</color>";
    static constexpr std::string_view kMissingHint = "<color=red>[ 碎片没有凑齐哦 ]</color>";

    AudioClip AudioEnter;
    AudioClip AudioClick;

    static void Describe(TypeInfo<VideoItemButton>& type) {
        type.Field("AudioEnter", &VideoItemButton::AudioEnter)
            .Field("AudioClick", &VideoItemButton::AudioClick)
            .Operation("OnClick", &VideoItemButton::OnClick);
    }

    void OnPointerEnter(PointerEvent& event) override;
    void OnPointerExit(PointerEvent& event) override;
    void OnClick();

protected:
    void OnWake() override;
    void OnStep() override;

private:
    VideoItem* SlotItem() const;

    Ref<Button> button_;
    Ref<AudioSource> audioSource_;
};

}  // namespace sl
