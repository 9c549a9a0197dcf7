#pragma once
/// The gauge sign of a water tank; the level manager remembers which signs showed full.

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class SceneObject;
template <class T>
class TypeInfo;

class WaterBoxSign : public Component {
public:
    static void Describe(TypeInfo<WaterBoxSign>& type);

    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }

    bool Opposite = false;
    /// Shown while the tank is full.
    Ref<SceneObject> FullSign;

    /// Shows the full sign.
    void Full();

private:
    int index_ = -1;
};

}  // namespace sl
