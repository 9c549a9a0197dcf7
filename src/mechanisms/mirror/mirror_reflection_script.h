#pragma once
/// The reflecting surface's driver: it asks its reflection camera for a picture each time the main
/// camera is about to draw the surface, switches the reflection off while the surface is unseen,
/// and puts a mirror-world zone on every proxy box the surface's projection makes.

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class MirrorCameraScript;
class SceneObject;
template <class T>
class TypeInfo;

class MirrorReflectionScript : public Component {
public:
    bool disableIfInvisible = true;
    /// Handed to every mirror-world zone added.
    int stayFrameCounter = 2;
    Ref<MirrorCameraScript> childScript;

    /// Answers "AddProxy": the new box gets its mirror-world zone.
    void AddProxy(Ref<SceneObject> proxyGo);

    static void Describe(TypeInfo<MirrorReflectionScript>& type);

protected:
    void OnStart() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;
    void OnWillRenderObject() override;

private:
    void SwitchReflection(bool on);
};

}  // namespace sl
