#pragma once
/// Puts the player's helmet on or takes it off each time it becomes active; may take it away for
/// good.

#include "platform/scene/component.h"

namespace sl {

template <class T>
class TypeInfo;

class HelmetActivation : public Component {
public:
    static void Describe(TypeInfo<HelmetActivation>& type);

    /// False takes the helmet off.
    bool activate = true;
    /// Afterwards hide both helmets and forget the stored helmet state.
    bool abandon = false;
    /// The helmet's light is on.
    bool lighten = false;
    /// With the light on, show only the lit helmet.
    bool hideDarkWhenlighten = true;

protected:
    void OnEnable() override;
};

}  // namespace sl
