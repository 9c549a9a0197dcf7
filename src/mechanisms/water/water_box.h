#pragma once
/// A water tank: it fills while water arrives through its input pipe and its drain is closed,
/// drains while its output pipe is open, and shows its level by scaling its object towards
/// (1, 0.95, 1). A tank without an input pipe is always full.

#include <vector>

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class PipeLink;
class SceneObject;
class WaterBoxSign;
template <class T>
class TypeInfo;

class WaterBox : public Component {
public:
    /// The local scale of a full tank; the gauge reads the y share of it.
    static constexpr Vec3 kFullScale{1.0f, 0.95f, 1.0f};
    /// Fill time of an empty tank.
    static constexpr float kEmpty = -1.0f;

    static void Describe(TypeInfo<WaterBox>& type);

    Ref<PipeLink> InputPipe;
    /// Its drain: open while this component is enabled and its object active.
    Ref<PipeLink> OutputPipe;
    /// Seconds to fill from empty to full, and to drain from full to empty.
    float FullDuration = 0.0f;
    bool AlwaysFull = false;
    /// Active while the tank is full.
    std::vector<Ref<SceneObject>> ActivateWhenFull;

    bool HasWater() const { return AlwaysFull || fillTime_ >= 0.0f; }
    /// Seconds of water held, 0 to `FullDuration`; -1 when empty.
    float FillTime() const { return fillTime_; }
    float Direction() const { return dir_; }

    void Fill();
    void Empty(bool force);

protected:
    void OnWake() override;
    void OnStep() override;

private:
    bool UpstreamWater() const;
    bool DrainOpen() const;
    void StopOutflow();
    /// Shows the level of the fill time before this frame's change, then moves the fill time.
    void UpdateInternal(bool inputWater);
    void BecomeFull();
    static void SetAll(const std::vector<Ref<SceneObject>>& objects, bool active);

    float dir_ = 0.0f;
    float fillTime_ = kEmpty;
    Vec3 scaleOrg_{1.0f};
    Ref<WaterBoxSign> sign_;
};

}  // namespace sl
