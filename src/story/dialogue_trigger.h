#pragma once
/// Runs one dialogue of the level. Only one runs at a time: it is published as `sCurrDialogue`,
/// which pausing and the manager's own dialogues test before acting.

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"

namespace sl {

class SceneObject;

class DialogueTrigger : public Component {
public:
    /// When not zero, the dialogue waits for the camera to look along it.
    Vec3 cameraDir{0};
    bool lockPlayer = false;
    /// Hidden when the dialogue starts (and for fired triggers when the level starts).
    Ref<SceneObject> NoticeBubble;

    static void Describe(TypeInfo<DialogueTrigger>& type);

    /// The running dialogue; empty while none runs.
    static Ref<DialogueTrigger>& sCurrDialogue();
    /// A continue press from the on-screen button: counts only with touch controls and the
    /// current line's continue key.
    void ContinueBtnPress(int keyCode);
    bool ContinueBtnPressed() const { return continueBtnPressed_; }
    /// The current line's continue key (0: none).
    int ContinueKey() const { return continueKey_; }
    void SetContinueKey(int keyCode) { continueKey_ = keyCode; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void StartDialogue();
    void OnPlayerDie() {}

    int continueKey_ = 0;
    bool continueBtnPressed_ = false;
};

}  // namespace sl
