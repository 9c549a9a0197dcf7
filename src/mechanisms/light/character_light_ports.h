#pragma once
/// The player character's head and feet light ports, head light and two helmet models (dark and
/// lit). The helmet shown is kept under "HeadLightStatus": 0 dark, 1 lit, 2 both.

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class Light;
class LightLinkPort;
class SceneObject;
template <class T>
class TypeInfo;

class CharacterLightPorts : public Component {
public:
    static constexpr const char* kStatusKey = "HeadLightStatus";
    enum HelmetStatus { kDarkHelmet = 0, kLitHelmet = 1, kBothHelmets = 2 };

    static void Describe(TypeInfo<CharacterLightPorts>& type);

    Ref<LightLinkPort> HeadLightPort;
    Ref<LightLinkPort> FeetLightPort;
    Ref<Light> HeadLight;
    Ref<SceneObject> HelmetDark;
    Ref<SceneObject> HelmetLight;
    bool HeadLightOccluded = false;

    /// Shows the dark helmet, or the lit one (with the dark one too unless `hideDarkWheLight`),
    /// and stores which.
    void ActivateHeadHelmet(bool lighten, bool hideDarkWheLight);
    /// Puts the head port out (firing its darkened triggers), hides it, turns the head light off
    /// and shows the dark helmet. Needs a head port.
    void DeactivateHeadHelmet();
};

}  // namespace sl
