#include "platform/ui/animated_picture.h"

#include <cmath>

#include "platform/scene/clock.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/ui_image.h"

namespace sl {

void AnimatedPicture::OnEnable() {
    if (PlayOnEnable) Play();
}

void AnimatedPicture::Play() {
    frame_ = 0;
    time_ = 0;
    playing_ = !Frames.empty();
    ShowFrame();
}

void AnimatedPicture::Stop() {
    playing_ = false;
    frame_ = 0;
    time_ = 0;
    ShowFrame();
}

void AnimatedPicture::ShowFrame() {
    UiImage* image = Target ? Target.Get() : GetComponent<UiImage>();
    if (image && frame_ < int(Frames.size())) image->Sprite = Frames[std::size_t(frame_)];
}

void AnimatedPicture::OnStep() {
    if (!playing_ || FramesPerSecond <= 0) return;
    // The frames were emptied while it played: nothing is left to play.
    if (Frames.empty()) {
        playing_ = false;
        frame_ = 0;
        time_ = 0;
        return;
    }
    time_ += IgnoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    auto count = int(Frames.size());
    // A loop keeps its time within one round, so the frame reached always fits an int.
    if (Loop) time_ = std::fmod(time_, double(count) / FramesPerSecond);
    double reached = std::floor(time_ * FramesPerSecond);
    if (Loop) {
        frame_ = int(reached) % count;
    } else if (reached >= count) {
        frame_ = count - 1;
        playing_ = false;
        ShowFrame();
        OnFinished.Invoke();
        return;
    } else {
        frame_ = int(reached);
    }
    ShowFrame();
}

}  // namespace sl
