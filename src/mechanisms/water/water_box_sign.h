#pragma once
/// A water gauge: a level bar, a level handle, a full sign and a warning sign. On a tank it shows
/// the tank's level; without one it runs its level up (or, `Opposite`, down) over `FullDuration`
/// from its first enabled frame. The level manager remembers which gauges showed full.

#include <limits>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/routine.h"

namespace sl {

class SceneObject;
class WaterBox;
template <class T>
class TypeInfo;

class WaterBoxSign : public Component {
public:
    /// Marks a remembered bar scale or handle height not yet taken.
    static constexpr float kNotTaken = std::numeric_limits<float>::lowest();
    /// Clock of a timed run that has ended.
    static constexpr float kStopped = -1.0f;

    static void Describe(TypeInfo<WaterBoxSign>& type);

    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }

    /// Shown while the gauge is not full.
    Ref<SceneObject> WarningSign;
    /// Shown while the gauge is full; the level save reads it.
    Ref<SceneObject> FullSign;
    /// The level bar: its local y scale shows the level.
    Ref<SceneObject> LevelSign;
    /// The level handle: its local y position shows the level.
    Ref<SceneObject> LevelHandle;
    /// Seconds of a timed run.
    float FullDuration = 3.0f;
    float LevelHandleFullHeight = 0.6f;
    float LevelSignFullScale = 1.0f;
    /// Starts full, and a timed run goes down to empty.
    bool Opposite = false;

    void Full();
    void Empty();
    /// Runs the timed animation once from this frame, beside the per-frame run.
    void Fill();

    // The tank's gauge; without a tank these do nothing.
    void FillFromWaterBox(float share);
    void FullFromWaterBox();
    void EmptyFromWaterBox();

protected:
    void OnWake() override;
    void OnStep() override;

private:
    /// Bar and handle at `share` (clamped to 0..1) of the way from their empty to their full look.
    void ShowLevel(float share);
    void ShowSigns(bool full);
    Routine FillRun();

    int index_ = -1;
    float time_ = 0.0f;
    float levelHandleHeightOrg_ = kNotTaken;
    float levelSignScaleOrg_ = kNotTaken;
    Ref<WaterBox> waterbox_;
};

}  // namespace sl
