#pragma once
/// A volume that gives control back to the player, and switches its controller on, in every
/// physics step a walker's proxy stays inside, unless the game is paused.

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class Collider;
class QuilloController;
template <class T>
class TypeInfo;

class UnlockPlayerZone : public Component {
public:
    static void Describe(TypeInfo<UnlockPlayerZone>& type);

    void DoUnLock();

    /// The first controller found in the volume, kept for the component's life.
    QuilloController* PlayerController() const;

protected:
    void OnTriggerStay(Collider& other) override;

private:
    Ref<QuilloController> playerController_;
};

}  // namespace sl
