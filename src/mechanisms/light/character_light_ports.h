#pragma once
/// The player character's head and feet light ports, head light and two helmet models (dark and
/// lit). Level pieces decide when the head port is lit and when the ports show; the helmet shown
/// is kept under "HeadLightStatus": 0 dark, 1 lit, 2 both.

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
    /// Set each frame by an activator that hides the character; blocks `ActivatePorts`.
    bool HeadLightOccluded = false;

    /// Lights (and shows) the head port, or puts it out and hides it; the head light follows
    /// with `enablePointLight`.
    void ActivateHeadLight(bool activate, bool enablePointLight);
    /// Shows or hides both ports; a lit head port stays shown.
    void ActivatePorts(bool activate, bool enableHeadLight);
    /// Shows the dark helmet, or the lit one (with the dark one too unless `hideDarkWheLight`),
    /// and stores which.
    void ActivateHeadHelmet(bool lighten, bool hideDarkWheLight);
    /// Puts the head port out (firing its darkened triggers), hides it, turns the head light off
    /// and shows the dark helmet. Needs a head port.
    void DeactivateHeadHelmet();

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStep() override;

private:
    void OnLevelPrefsClear();
    void OnLevelPrefsSave();
    void RestoreHelmet();
};

}  // namespace sl
