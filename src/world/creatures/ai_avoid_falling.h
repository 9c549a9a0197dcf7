#pragma once
/// While enabled, imposes its `aovidFalling` on the walker of its target (the simple walker
/// first), and gives the walker its own value back when disabled. A walker that already has the
/// value is left alone, and nothing is restored for it.

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class SceneObject;
template <class T>
class TypeInfo;

class AIAvoidFalling : public Component {
public:
    static void Describe(TypeInfo<AIAvoidFalling>& type);

    Ref<SceneObject> target;
    bool aovidFalling = false;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// The flag of the target's simple or random walker; none without that walker.
    bool* Flag(bool simpleWalker) const;

    bool remembered_ = false;
    bool set_ = false;
    bool changedSimple_ = true;
};

}  // namespace sl
