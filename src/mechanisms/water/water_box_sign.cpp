/*
 * Drives the bar, handle and signs in one of two ways, settled in `OnWake` by whether a WaterBox
 * sits on the same object. With a tank, the tank pushes its level through the `...FromWaterBox`
 * calls and `OnStep` stays idle; without one, `OnStep` advances `time_` until the run ends. Both
 * ways, and the routine behind `Fill`, go through `ShowLevel`, `Full` and `Empty`, which share the
 * remembered empty look.
 */
#include "mechanisms/water/water_box_sign.h"

#include <algorithm>

#include "mechanisms/water/water_box.h"
#include "platform/scene/clock.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"

namespace sl {

namespace {
void SetLocalScaleY(SceneObject& object, float y) {
    Transform& tm = object.GetTransform();
    Vec3 scale = tm.LocalScale();
    scale.y = y;
    tm.SetLocalScale(scale);
}

void SetLocalY(SceneObject& object, float y) {
    Transform& tm = object.GetTransform();
    Vec3 position = tm.LocalPosition();
    position.y = y;
    tm.SetLocalPosition(position);
}

// Does not clamp t; `ShowLevel` does that before calling.
float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
}  // namespace

void WaterBoxSign::Describe(TypeInfo<WaterBoxSign>& type) {
    type.Property("Index", &WaterBoxSign::Index, &WaterBoxSign::SetIndex)
        .Field("WarningSign", &WaterBoxSign::WarningSign)
        .Field("FullSign", &WaterBoxSign::FullSign)
        .Field("LevelSign", &WaterBoxSign::LevelSign)
        .Field("LevelHandle", &WaterBoxSign::LevelHandle)
        .Field("FullDuration", &WaterBoxSign::FullDuration)
        .Field("LevelHandleFullHeight", &WaterBoxSign::LevelHandleFullHeight)
        .Field("LevelSignFullScale", &WaterBoxSign::LevelSignFullScale)
        .Field("Opposite", &WaterBoxSign::Opposite)
        .Operation("Full", &WaterBoxSign::Full)
        .Operation("Empty", &WaterBoxSign::Empty)
        .Operation("Fill", &WaterBoxSign::Fill);
}

void WaterBoxSign::OnWake() {
    if (SceneObject* bar = LevelSign.Get()) {
        // The empty look must be read before `Opposite` overwrites it with the full one, or the
        // gauge would have no empty state to go down to.
        levelSignScaleOrg_ = bar->GetTransform().LocalScale().y;
        if (Opposite) SetLocalScaleY(*bar, LevelSignFullScale);
    }
    if (SceneObject* handle = LevelHandle.Get()) {
        levelHandleHeightOrg_ = handle->GetTransform().LocalPosition().y;
        if (Opposite) SetLocalY(*handle, LevelHandleFullHeight);
    }
    ShowSigns(Opposite);
    waterbox_ = GetComponent<WaterBox>();
}

void WaterBoxSign::ShowSigns(bool full) {
    if (SceneObject* sign = FullSign.Get()) sign->SetActive(full);
    if (SceneObject* sign = WarningSign.Get()) sign->SetActive(!full);
}

void WaterBoxSign::ShowLevel(float share) {
    const float s = std::clamp(share, 0.0f, 1.0f);
    // Until the empty look is taken there is nothing to interpolate from.
    SceneObject* bar = LevelSign.Get();
    // With an empty scale of 0.2, a full scale of 1 and a share of 0.25, the bar's y becomes 0.4.
    if (bar && levelSignScaleOrg_ != kNotTaken)
        SetLocalScaleY(*bar, Lerp(levelSignScaleOrg_, LevelSignFullScale, s));
    SceneObject* handle = LevelHandle.Get();
    if (handle && levelHandleHeightOrg_ != kNotTaken)
        SetLocalY(*handle, Lerp(levelHandleHeightOrg_, LevelHandleFullHeight, s));
}

void WaterBoxSign::FillFromWaterBox(float share) {
    if (!waterbox_) return;
    ShowLevel(share);
    // A share of 1 leaves the signs alone; the switch to the full sign comes from
    // `FullFromWaterBox`.
    if (share < 1.0f) ShowSigns(false);
}

void WaterBoxSign::FullFromWaterBox() {
    if (waterbox_) Full();
}

void WaterBoxSign::EmptyFromWaterBox() {
    if (waterbox_) Empty();
}

void WaterBoxSign::Full() {
    ShowSigns(true);
    if (SceneObject* bar = LevelSign.Get()) SetLocalScaleY(*bar, LevelSignFullScale);
    if (SceneObject* handle = LevelHandle.Get()) SetLocalY(*handle, LevelHandleFullHeight);
}

void WaterBoxSign::Empty() {
    // Asked before waking: the current look is the empty one.
    if (SceneObject* bar = LevelSign.Get()) {
        if (levelSignScaleOrg_ == kNotTaken) levelSignScaleOrg_ = bar->GetTransform().LocalScale().y;
        SetLocalScaleY(*bar, levelSignScaleOrg_);
    }
    if (SceneObject* handle = LevelHandle.Get()) {
        if (levelHandleHeightOrg_ == kNotTaken)
            levelHandleHeightOrg_ = handle->GetTransform().LocalPosition().y;
        SetLocalY(*handle, levelHandleHeightOrg_);
    }
    ShowSigns(false);
}

void WaterBoxSign::OnStep() {
    // A negative clock marks a finished run, so the timed run plays once.
    if (waterbox_ || time_ < 0.0f) return;
    // Without a length the run is over at once.
    const float progress = FullDuration > 0.0f ? time_ / FullDuration : 1.0f;
    if (Opposite) {
        ShowSigns(false);
        // Counts down: 0.75 s into a 3 s run, progress is 0.25 and the level shown is 0.75.
        const float u = 1.0f - progress;
        ShowLevel(u);
        if (u <= 0.0f) {
            Empty();
            time_ = kStopped;
            return;
        }
    } else {
        ShowLevel(progress);
        if (progress >= 1.0f) {
            Full();
            time_ = kStopped;
            return;
        }
    }
    time_ += Time::DeltaTime();
}

void WaterBoxSign::Fill() {
    // The routine keeps its own time instead of `time_`, so it can run after the per-frame run has
    // stopped.
    Start(FillRun());
}

Routine WaterBoxSign::FillRun() {
    if (Opposite) ShowSigns(false);
    float t = 0.0f;
    // At `FullDuration` 0 the body runs for one frame with progress 1; a negative length skips
    // straight to the end look.
    while (t <= FullDuration) {
        const float progress = FullDuration > 0.0f ? t / FullDuration : 1.0f;
        ShowLevel(Opposite ? 1.0f - progress : progress);
        co_await NextFrame();
        t += Time::DeltaTime();
    }
    // The last pass usually falls short of the end: in a 3 s run, t may go from 2.99 to 3.01 and
    // leave the loop. This sets the exact final level and the matching sign.
    if (Opposite) {
        Empty();
    } else {
        Full();
    }
}

}  // namespace sl
