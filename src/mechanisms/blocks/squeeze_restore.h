#pragma once
/// A volume that lets a squeezed body grow back when a walker's proxy touches it: it allows the
/// body's controller its restore until the growth ends, fires `triggersWhenRestore` as the
/// restore starts, and holds the body where it woke.

#include <vector>

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/routine.h"

namespace sl {

class Collider;
class QuilloController;
class SceneObject;
template <class T>
class TypeInfo;

class SqueezeRestore final : public Component {
public:
    static void Describe(TypeInfo<SqueezeRestore>& type);

    /// The controller of the body to restore.
    Ref<QuilloController> Controller;
    std::vector<Ref<SceneObject>> triggersWhenRestore;

    bool Restoring() const { return restoreStart_; }

protected:
    void OnWake() override;
    void OnLateStep() override;
    void OnTriggerEnter(Collider& other) override;

private:
    /// A squeezed body, not already restoring or growing back.
    bool CanRestore(const QuilloController& body) const;
    Routine EndRestore();

    bool restoreStart_ = false;
    Vec3 orgScale_{1.0f};
    Vec3 orgPos_{0.0f};
};

}  // namespace sl
