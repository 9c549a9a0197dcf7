#pragma once
/// A pipe end with a trigger volume. Two ends link when their volumes meet (only with
/// `TargetToLink` when set, and only while the camera looks along `DirToCheck` when that is set);
/// each end decides for itself. An end whose first child is a flowing-water effect is an output
/// end: it shows the flow while water runs out of it unconnected.

#include <vector>

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class Collider;
class SceneObject;
class WaterBox;
template <class T>
class TypeInfo;

class PipeLink : public Component {
public:
    /// Camera alignment a gated end needs to link.
    static constexpr float kViewAlignment = 0.9f;

    static void Describe(TypeInfo<PipeLink>& type);

    /// When set, this end links only with that end.
    Ref<PipeLink> TargetToLink;
    /// Zero: no camera gate.
    Vec3 DirToCheck{0.0f};
    /// The tank this end serves; the tank writes it when it wakes.
    Ref<WaterBox> waterBox;
    std::vector<Ref<SceneObject>> triggersWhenLinked;
    std::vector<Ref<SceneObject>> triggersWhenUnlink;
    std::vector<Ref<SceneObject>> triggersWhenFlowStart;
    std::vector<Ref<SceneObject>> triggersWhenFlowStop;

    bool IsLinked() const { return bLinked_; }
    PipeLink* LinkTarget() const { return linkTarget_.Get(); }

    /// Shows or hides the flow effect; its triggers fire only on a real change.
    void WaterFlow(bool activate);

protected:
    void OnWake() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    /// The other pipe end of a contact, when it may pair with this one at all.
    PipeLink* Partner(const Collider& other) const;
    bool ViewAllows() const;

    bool bLinked_ = false;
    bool isOutput_ = false;
    Ref<PipeLink> linkTarget_;
    Ref<SceneObject> waterFlow_;
};

}  // namespace sl
