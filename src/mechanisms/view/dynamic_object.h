#pragma once
/// Registers its object with the projection as a dynamic object, so that projection objects make
/// proxy boxes for it as they do for walkers: on one given projection object, or on all. Tagged
/// "DynamicObject" without `MustTouch`, a walker on it stands at the ray's hit point and its proxy
/// follows the plain projection.

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class PseudoPerspective;
template <class T>
class TypeInfo;

class DynamicObject : public Component {
public:
    static void Describe(TypeInfo<DynamicObject>& type);

    /// When set, the only projection object that makes a proxy for this object.
    Ref<PseudoPerspective> SpecificObject;
    bool MustTouch = true;

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

private:
    void Register();
};

}  // namespace sl
