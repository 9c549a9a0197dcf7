#pragma once
/// Lights the block groups under it one after another once `Activate()` is called. Each direct
/// child whose child "Light" exists is a group: the active renderers on "Light" and below, whose
/// "_LerpFactor" runs along `Anim` for `DurationPerBlock` seconds (grey at 0, full colour at 1).

#include <vector>

#include "platform/math/curve.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/run_wide.h"

namespace sl {

class Renderer;
template <class T>
class TypeInfo;

class LightingBlockGroup final : public Component {
public:
    /// The renderers of one group.
    struct BlockGroup {
        std::vector<Ref<Renderer>> RendererGroup;
    };

    /// The lerp factor every block gets at wake, shared by all groups.
    static RunWide<float> sInitialGreyScale;

    static void Describe(TypeInfo<LightingBlockGroup>& type);

    /// Seconds each group takes to light.
    float DurationPerBlock = 0.5f;
    /// Lerp factor over the normalised time of a group.
    AnimationCurve Anim;

    /// Starts lighting from the first group; only once, and only with a group to light.
    void Activate();

    int GroupCount() const { return static_cast<int>(blockGroup_.size()); }
    /// The group being lit, -1 for none.
    int CurrentGroup() const { return id_; }

protected:
    void OnWake() override;
    void OnStep() override;

private:
    static void SetLerpFactor(const BlockGroup& group, float factor);

    std::vector<BlockGroup> blockGroup_;
    bool activated_ = false;
    int id_ = -1;
    float timePerBlock_ = -1.0f;
};

}  // namespace sl
