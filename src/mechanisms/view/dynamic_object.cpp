/*
 * Ties the registration with the projection to this component being enabled; adding and removing
 * pass the same object and `SpecificObject`, so that reference must stay unchanged while enabled
 * or the removal names another pair.
 */
#include "mechanisms/view/dynamic_object.h"

#include "perspective/pseudo_perspective.h"
#include "platform/scene/type_info.h"

namespace sl {

void DynamicObject::Describe(TypeInfo<DynamicObject>& type) {
    type.Field("SpecificObject", &DynamicObject::SpecificObject)
        .Field("MustTouch", &DynamicObject::MustTouch);
}

void DynamicObject::OnEnable() {
    Register();
}

void DynamicObject::OnStart() {
    // Enabled before any projection object registered, the first call registered nothing.
    Register();
}

void DynamicObject::OnDisable() {
    PseudoPerspective::RemoveDynamicObj(&Object(), SpecificObject.Get());
}

void DynamicObject::Register() {
    PseudoPerspective::AddDynamicObj(&Object(), SpecificObject.Get());
}

}  // namespace sl
