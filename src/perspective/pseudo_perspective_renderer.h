#pragma once
/// A relay on a child renderer of a projection object or a controller: passes the renderer's
/// visibility changes and its contacts with the visibility volume to them.

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"

namespace sl {

class PseudoPerspective;
class QuilloController;

/// Contacts only set the visible flags; they never switch the projection component on or off.
class PseudoPerspectiveRenderer final : public Component {
public:
    static void Describe(TypeInfo<PseudoPerspectiveRenderer>& type) {}

    PseudoPerspective* Projection() const;
    QuilloController* Controller() const;

private:
    void OnWake() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

    void SetVisible(bool visible);
    void PassVisibility(bool visible);

    Ref<PseudoPerspective> pp_;
    Ref<QuilloController> controller_;
};

}  // namespace sl
