#pragma once
/// A volume that takes the jump away from a walker entering it, by default from the first one
/// only and for good; it can give the jump back on every exit.

#include "platform/math/color.h"
#include "platform/scene/component.h"

namespace sl {

class Collider;
template <class T>
class TypeInfo;

class JumpForbidZone : public Component {
public:
    static void Describe(TypeInfo<JumpForbidZone>& type);

    /// Act on the first qualifying entry only.
    bool OnlyOnce = true;
    bool RestoreWhenExit = false;
    Color debugColor{0.0f, 1.0f, 0.0f, 0.2f};

    bool IsApplied() const { return isApplied_; }

protected:
    void OnStart() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    bool isApplied_ = false;
};

}  // namespace sl
