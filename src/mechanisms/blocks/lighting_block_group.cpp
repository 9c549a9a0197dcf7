/*
 * The wake collects the groups in child order, gives them the shared starting factor and switches
 * the component off. `Activate` switches it on, and each step then writes the current group's
 * factor and advances its timer. After the last group the component switches itself off again, and
 * the index returns to -1.
 */
#include "mechanisms/blocks/lighting_block_group.h"

#include <algorithm>
#include <string_view>

#include "platform/render/material_list.h"
#include "platform/scene/clock.h"
#include "platform/scene/curve_codec.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"

namespace sl {

namespace {
constexpr std::string_view kLightChild = "Light";
constexpr std::string_view kLerpFactor = "_LerpFactor";
}  // namespace

RunWide<float> LightingBlockGroup::sInitialGreyScale{0.0f};

void LightingBlockGroup::Describe(TypeInfo<LightingBlockGroup>& type) {
    type.Field("DurationPerBlock", &LightingBlockGroup::DurationPerBlock)
        .Field("Anim", &LightingBlockGroup::Anim)
        .Operation("Activate", &LightingBlockGroup::Activate);
}

void LightingBlockGroup::SetLerpFactor(const BlockGroup& group, float factor) {
    // The renderer's own material copies carry the factor, so blocks sharing a material light apart.
    for (const Ref<Renderer>& renderer : group.RendererGroup) {
        const Renderer* shown = renderer.Get();
        MaterialList* materials = shown ? MaterialsOf(*shown) : nullptr;
        if (!materials) continue;
        for (const MaterialRef& material : materials->Materials()) {
            if (material) material->SetFloat(kLerpFactor, factor);
        }
    }
}

void LightingBlockGroup::OnWake() {
    const SceneObject& own = Object();
    for (std::size_t i = 0; i < own.ChildCount(); ++i) {
        const SceneObject* light = own.Child(i).FindChild(kLightChild);
        if (!light) continue;
        BlockGroup group;
        for (Renderer* renderer : light->GetComponentsInChildren<Renderer>()) {
            // Tested only at wake: a renderer disabled then stays out of the group even if it is
            // enabled later.
            if (renderer->Enabled()) group.RendererGroup.emplace_back(renderer);
        }
        SetLerpFactor(group, *sInitialGreyScale);
        blockGroup_.push_back(std::move(group));
    }
    SetEnabled(false);
}

void LightingBlockGroup::Activate() {
    // `activated_` is not cleared when the run ends, which is what makes a second call do nothing.
    if (activated_ || blockGroup_.empty()) return;
    activated_ = true;
    SetEnabled(true);
    id_ = 0;
    timePerBlock_ = 0.0f;
}

void LightingBlockGroup::OnStep() {
    if (id_ == -1) return;
    const bool last = id_ == GroupCount() - 1;
    if (last && timePerBlock_ >= DurationPerBlock) {
        // The last group stops here, before its end value is applied.
        id_ = -1;
        timePerBlock_ = -1.0f;
        SetEnabled(false);
        return;
    }
    // Guards the division. With a duration of zero no factor is written, and the groups are passed
    // over one per step.
    if (DurationPerBlock > 0.0f) {
        const float t = std::clamp(timePerBlock_ / DurationPerBlock, 0.0f, 1.0f);
        SetLerpFactor(blockGroup_[static_cast<std::size_t>(id_)], Anim.Evaluate(t));
    }
    // The timer is tested after the factor is written, so a group that is not the last gets its
    // end value. With 0.5 seconds per block and steps of 0.2, the timer reads 0, 0.2, 0.4 and 0.6;
    // the last is clamped to t = 1, and then the next group starts at 0.
    if (timePerBlock_ >= DurationPerBlock) {
        ++id_;
        timePerBlock_ = 0.0f;
    } else {
        timePerBlock_ += Time::DeltaTime();
    }
}

}  // namespace sl
