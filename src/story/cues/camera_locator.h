#pragma once
/// Fades to black, moves a camera to a locator's pose (or brings a second camera in) and fades
/// back; switching the cue off does the same in reverse. The steps run on the game manager so
/// they finish after the cue is switched off, and end with the cue's scene.

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/ui_image.h"

namespace sl {

class Camera;
class SceneObject;
template <class T>
class TypeInfo;

class CameraLocator final : public Component {
public:
    /// None: the main camera.
    Ref<Camera> Cam;
    Ref<SceneObject> Locator;
    Ref<UiImage> Fader;
    float FadeDuration = 2;
    float DarkDuration = 2;

    static void Describe(TypeInfo<CameraLocator>& type);

    void Dark();
    void LocateCamera(bool restore);
    void Brighten();

private:
    void OnEnable() override;
    void OnDisable() override;
    bool Ready() const { return camera_ && Locator && Fader; }
    void Place(bool restore);
    static Routine LocateLater(Ref<CameraLocator> cue, bool restore);
    static Routine BrightenLater(Ref<CameraLocator> cue);

    Ref<Camera> camera_;
    Ref<Camera> mainCamera_;
    Vec3 position_{0};
    Quat rotation_ = IdentityQuat();
};

}  // namespace sl
