#pragma once
/// Keeps its object at the mirror image of a target through the horizontal plane at the height of
/// `MirrorObject`.

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class SceneObject;
template <class T>
class TypeInfo;

class MirroredTarget : public Component {
public:
    Ref<SceneObject> TargetObject;
    Ref<SceneObject> MirrorObject;

    static void Describe(TypeInfo<MirroredTarget>& type);

protected:
    void OnLateStep() override;
};

}  // namespace sl
