#pragma once
/// The reference mass of a pushable body, from which its mass follows its depth in view.

#include "platform/scene/component.h"

namespace sl {

template <class T>
class TypeInfo;

class MassModifier : public Component {
public:
    static void Describe(TypeInfo<MassModifier>& type);

    float MassOrg() const { return massOrg_; }
    void SetMassOrg(float mass) { massOrg_ = mass; }

private:
    float massOrg_ = 1.0f;
};

}  // namespace sl
