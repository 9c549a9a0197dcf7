#pragma once
/// Plays a sequence of pictures on an image, frame by frame at a set rate, once or in a loop.

#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/type_info.h"
#include "platform/ui/ui_event.h"
#include "platform/ui/ui_image.h"

namespace sl {

class AnimatedPicture final : public Component {
public:
    /// Pictures of the content's "Textures" folder, in playing order.
    std::vector<std::string> Frames;
    /// The image shown on; the one on this object when unset.
    Ref<UiImage> Target;
    float FramesPerSecond = 12;
    bool Loop = true;
    bool PlayOnEnable = true;
    /// Plays on while time is stopped.
    bool IgnoreTimeScale = false;
    /// Raised when a sequence that does not loop shows its last frame to the end.
    UiEvent<> OnFinished;

    static void Describe(TypeInfo<AnimatedPicture>& type) {
        type.Field("frames", &AnimatedPicture::Frames)
            .Field("target", &AnimatedPicture::Target)
            .Field("framesPerSecond", &AnimatedPicture::FramesPerSecond)
            .Field("loop", &AnimatedPicture::Loop)
            .Field("playOnEnable", &AnimatedPicture::PlayOnEnable)
            .Field("ignoreTimeScale", &AnimatedPicture::IgnoreTimeScale)
            .Field("onFinished", &AnimatedPicture::OnFinished)
            .Operation("Play", &AnimatedPicture::Play)
            .Operation("Pause", &AnimatedPicture::Pause)
            .Operation("Stop", &AnimatedPicture::Stop);
    }

    /// From the first frame.
    void Play();
    /// Holds the current frame; `Resume` goes on from it.
    void Pause() { playing_ = false; }
    void Resume() { playing_ = !Frames.empty(); }
    /// Back to the first frame, not playing.
    void Stop();
    bool IsPlaying() const { return playing_; }
    int CurrentFrame() const { return frame_; }

private:
    void OnEnable() override;
    void OnStep() override;
    void ShowFrame();

    bool playing_ = false;
    int frame_ = 0;
    double time_ = 0;
};

}  // namespace sl
