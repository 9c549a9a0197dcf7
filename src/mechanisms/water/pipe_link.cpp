/*
 * Keeps one end's link from its trigger contacts: entering sets `bLinked_` and `linkTarget_`
 * together, and leaving that same partner clears them. WaterBox reads the link to find the tank
 * upstream and calls `WaterFlow` to start or stop the pour. Link and flow changes are announced
 * through `FireTriggerArray`.
 */
#include "mechanisms/water/pipe_link.h"

#include <glm/geometric.hpp>

#include "mechanisms/water/trigger_array.h"
#include "mechanisms/water/water_box.h"
#include "platform/physics/collider.h"
#include "platform/scene/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"

namespace sl {

void PipeLink::Describe(TypeInfo<PipeLink>& type) {
    type.Field("TargetToLink", &PipeLink::TargetToLink)
        .Field("DirToCheck", &PipeLink::DirToCheck)
        .Field("waterBox", &PipeLink::waterBox)
        .Field("triggersWhenLinked", &PipeLink::triggersWhenLinked)
        .Field("triggersWhenUnlink", &PipeLink::triggersWhenUnlink)
        .Field("triggersWhenFlowStart", &PipeLink::triggersWhenFlowStart)
        .Field("triggersWhenFlowStop", &PipeLink::triggersWhenFlowStop);
}

void PipeLink::OnWake() {
    if (Object().ChildCount() > 0) waterFlow_ = &Object().Child(0);
    isOutput_ = static_cast<bool>(waterFlow_);
}

PipeLink* PipeLink::Partner(const Collider& other) const {
    const SceneObject& object = other.Object();
    if (object.Layer() != Object().Layer()) return nullptr;
    PipeLink* pipe = object.GetComponent<PipeLink>();
    if (!pipe) return nullptr;
    // Two ends of one pipe never link.
    const SceneObject* parent = Object().Parent();
    const SceneObject* otherParent = object.Parent();
    // Two ends without parents pass this test and may link.
    if (parent && otherParent && parent == otherParent) return nullptr;
    return pipe;
}

bool PipeLink::ViewAllows() const {
    if (DirToCheck == Vec3(0.0f)) return true;
    const Camera* camera = Camera::Main();
    // `DirToCheck` is not normalised, so its length counts: at unit length 0.9 allows about 26
    // degrees off the view. Without a main camera a gated end refuses.
    return camera && glm::dot(camera->GetTransform().Forward(), DirToCheck) >= kViewAlignment;
}

void PipeLink::OnTriggerEnter(Collider& other) {
    if (!Enabled() || bLinked_) return;
    // An output end takes a partner only while water pours from it.
    if (isOutput_) {
        const SceneObject* flow = waterFlow_.Get();
        if (!flow || !flow->ActiveInHierarchy()) return;
    }
    PipeLink* pipe = Partner(other);
    if (!pipe) return;
    if (TargetToLink && TargetToLink.Get() != pipe) return;
    if (!ViewAllows()) return;
    // Set before any trigger fires, so what those triggers start already sees `IsLinked()` true.
    // The flow-stop triggers come before the linked ones.
    bLinked_ = true;
    linkTarget_ = pipe;
    WaterFlow(false);
    FireTriggerArray(triggersWhenLinked);
}

void PipeLink::OnTriggerExit(Collider& other) {
    if (!Enabled() || !bLinked_ || !linkTarget_) return;
    PipeLink* pipe = Partner(other);
    if (!pipe || pipe != linkTarget_.Get()) return;
    const WaterBox* box = waterBox.Get();
    // A tank that still holds water pours again at once. The link is cleared only after the unlink
    // triggers, which still see the old partner.
    if (box && box->HasWater()) WaterFlow(true);
    FireTriggerArray(triggersWhenUnlink);
    bLinked_ = false;
    linkTarget_ = nullptr;
}

void PipeLink::WaterFlow(bool activate) {
    SceneObject* flow = waterFlow_.Get();
    // Compares the effect's own switch, so hiding a parent does not count as a change.
    if (!flow || flow->ActiveSelf() == activate) return;
    flow->SetActive(activate);
    FireTriggerArray(activate ? triggersWhenFlowStart : triggersWhenFlowStop);
}

}  // namespace sl
