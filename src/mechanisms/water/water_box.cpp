/*
 * Moves a tank's fill time up or down each frame. `OnStep` looks through the input link for an
 * upstream tank with water and checks whether the drain is open; `Fill` and `Empty` then choose a
 * direction, and `UpdateInternal` shows the level and moves the time. `OnWake` writes this tank
 * into its pipes, which is how a neighbour finds it.
 */
#include "mechanisms/water/water_box.h"

#include <algorithm>

#include "mechanisms/water/pipe_link.h"
#include "mechanisms/water/water_box_sign.h"
#include "platform/scene/clock.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"

namespace sl {

void WaterBox::Describe(TypeInfo<WaterBox>& type) {
    type.Field("InputPipe", &WaterBox::InputPipe)
        .Field("OutputPipe", &WaterBox::OutputPipe)
        .Field("FullDuration", &WaterBox::FullDuration)
        .Field("AlwaysFull", &WaterBox::AlwaysFull)
        .Field("ActivateWhenFull", &WaterBox::ActivateWhenFull);
}

void WaterBox::OnWake() {
    scaleOrg_ = GetTransform().LocalScale();
    if (!InputPipe) AlwaysFull = true;
    if (PipeLink* in = InputPipe.Get()) in->waterBox = this;
    if (PipeLink* out = OutputPipe.Get()) out->waterBox = this;
    sign_ = GetComponent<WaterBoxSign>();
}

bool WaterBox::UpstreamWater() const {
    const PipeLink* in = InputPipe.Get();
    if (!in || !in->IsActiveAndEnabled() || !in->IsLinked()) return false;
    const PipeLink* target = in->LinkTarget();
    const WaterBox* upstream = target ? target->waterBox.Get() : nullptr;
    return upstream && upstream->HasWater();
}

bool WaterBox::DrainOpen() const {
    const PipeLink* out = OutputPipe.Get();
    return out && out->IsActiveAndEnabled();
}

void WaterBox::StopOutflow() {
    if (PipeLink* out = OutputPipe.Get()) out->WaterFlow(false);
}

void WaterBox::OnStep() {
    if (AlwaysFull) return;
    const bool drainOpen = DrainOpen();
    if (UpstreamWater()) {
        // Arriving water runs straight through an open drain.
        if (drainOpen) {
            // Forced because a tank at -1 would otherwise be turned away, and passing water must
            // still start the pour.
            Empty(true);
        } else {
            Fill();
        }
        UpdateInternal(true);
        return;
    }
    if (!drainOpen) {
        // With no inflow and a closed drain the level holds where it is.
        dir_ = 0.0f;
    } else if (FullDuration > 0.0f) {
        Empty(false);
    } else {
        StopOutflow();
    }
    UpdateInternal(false);
}

void WaterBox::Fill() {
    if (fillTime_ >= FullDuration) return;
    // -1 is a marker, not a time. `UpdateInternal` skips negative values, so without this step an
    // empty tank would never begin to fill.
    if (fillTime_ < 0.0f) fillTime_ = 0.0f;
    dir_ = 1.0f;
    StopOutflow();
}

void WaterBox::Empty(bool force) {
    if (fillTime_ < 0.0f && !force) return;
    dir_ = -1.0f;
    // Water pours out of an open drain that leads nowhere; a linked one carries it on.
    PipeLink* out = OutputPipe.Get();
    if (out && !out->IsLinked()) out->WaterFlow(true);
    SetAll(ActivateWhenFull, false);
}

void WaterBox::UpdateInternal(bool inputWater) {
    if (fillTime_ < 0.0f) return;
    // A tank without a fill time has no level to show.
    if (FullDuration > 0.0f) {
        const float t = std::clamp(fillTime_ / FullDuration, 0.0f, 1.0f);
        Transform& tm = GetTransform();
        // With `FullDuration` 4, fill time 1 and an original y of 0.15, t is 0.25 and y becomes
        // 0.35. The gauge gets 0.35 / 0.95, about 0.37, not t.
        tm.SetLocalScale(scaleOrg_ + (kFullScale - scaleOrg_) * t);
        if (WaterBoxSign* sign = sign_.Get()) sign->FillFromWaterBox(tm.LocalScale().y / kFullScale.y);
    }
    fillTime_ += Time::DeltaTime() * dir_;
    if (fillTime_ > FullDuration) {
        fillTime_ = FullDuration;
        BecomeFull();
    } else if (fillTime_ < 0.0f) {
        // Dropping to -1 turns `HasWater()` false; a time of exactly 0 still counts as water.
        fillTime_ = kEmpty;
        if (WaterBoxSign* sign = sign_.Get()) sign->EmptyFromWaterBox();
        // While water runs through, the pour goes on although the tank itself is empty.
        if (!inputWater) StopOutflow();
    }
}

void WaterBox::BecomeFull() {
    if (WaterBoxSign* sign = sign_.Get()) sign->FullFromWaterBox();
    SetAll(ActivateWhenFull, true);
}

void WaterBox::SetAll(const std::vector<Ref<SceneObject>>& objects, bool active) {
    for (const Ref<SceneObject>& object : objects) {
        if (SceneObject* o = object.Get()) o->SetActive(active);
    }
}

}  // namespace sl
