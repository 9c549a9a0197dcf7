#pragma once
/// The office hub: stays loaded between levels and hides itself while a level runs.

#include "core/singleton.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"

namespace sl {

class SceneObject;
class Camera;

class Office final : public Singleton<Office> {
public:
    Ref<SceneObject> BgSound;
    Ref<SceneObject> UI;
    Ref<Camera> OfficeCamera;
    Ref<SceneObject> Man;
    Ref<SceneObject> Woman;

    static void Describe(TypeInfo<Office>& type);

    /// Stores the hub's camera and characters when asked, then hides the hub.
    void Close(bool savePrefs);
    /// Quits from the hub after the quit dialogue the game manager picks.
    void QuitGame();
    bool Quitting() const { return quitting_; }
    int QuitDialogueIndex() const { return quitDialogueIndex_; }

private:
    bool quitting_ = false;
    int quitDialogueIndex_ = 0;
};

}  // namespace sl
