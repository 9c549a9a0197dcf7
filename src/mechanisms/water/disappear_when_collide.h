#pragma once
/// A water drop: as soon as it lands on a projection object it goes back to its spawner's pool,
/// leaving a splash. A splash of three children shows which: ground, an empty cup, or a cup that
/// holds water.

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class PseudoPerspective;
class SceneObject;
template <class T>
class TypeInfo;

class DisappearWhenCollide : public Component {
public:
    /// Children of a splash that tells where the drop fell.
    static constexpr std::size_t kSplashVariants = 3;

    static void Describe(TypeInfo<DisappearWhenCollide>& type);

    /// The splash to copy; none: no splash.
    Ref<SceneObject> CollideEffect;

    /// Answers "OnCollideWithPlatform" with the projection object landed on.
    void OnCollideWithPlatform(Ref<PseudoPerspective> platform);

private:
    void Splash(const PseudoPerspective* platform);

    /// The one splash this drop reuses.
    Ref<SceneObject> fx_;
};

}  // namespace sl
