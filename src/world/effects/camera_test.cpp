/*
 * Clones the main camera at start and gives each clone its own turn and strip of the screen.
 */
#include "world/effects/camera_test.h"

#include "platform/audio/audio_listener.h"
#include "platform/math/types.h"
#include "platform/scene/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace sl {

void CameraTest::OnStart() {
    Camera* main = Camera::Main();
    if (!main || !pivot) return;
    Engine& engine = Engine::Current();
    // Counting from 1 leaves the strip from 0 to 0.16 free of copies; the fifth is turned 300
    // degrees and covers 0.80 to 0.96.
    for (int i = 1; i <= kCopies; ++i) {
        SceneObject& copy = engine.Instantiate(main->Object(), pivot.Get());
        copy.GetTransform().Rotate({0, kTurnDegrees * float(i), 0}, true);
        if (Camera* camera = copy.GetComponent<Camera>())
            camera->SetRect({kStripWidth * float(i), 0, kStripWidth, 1});
        // The main camera's listener is cloned along with it.
        if (AudioListener* listener = copy.GetComponent<AudioListener>()) engine.DestroyImmediate(*listener);
    }
}

}  // namespace sl
