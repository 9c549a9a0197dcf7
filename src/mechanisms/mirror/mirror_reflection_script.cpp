/*
 * Couples the surface's visibility and draw callbacks to the camera script that makes the picture.
 * Going unseen disables both components, and OnWillRenderObject stays idle while disabled, so the
 * return relies on OnBecameVisible reaching a disabled component.
 */
#include "mechanisms/mirror/mirror_reflection_script.h"

#include "mechanisms/mirror/mirror_camera_script.h"
#include "mechanisms/mirror/mirror_zone.h"
#include "platform/scene/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"
#include "platform/storage/log.h"

namespace sl {

void MirrorReflectionScript::Describe(TypeInfo<MirrorReflectionScript>& type) {
    type.Field("disableIfInvisible", &MirrorReflectionScript::disableIfInvisible)
        .Field("stayFrameCounter", &MirrorReflectionScript::stayFrameCounter)
        .Field("childScript", &MirrorReflectionScript::childScript)
        .Operation("AddProxy", &MirrorReflectionScript::AddProxy);
}

void MirrorReflectionScript::OnStart() {
    if (!childScript) {
        if (SceneObject* parent = Object().Parent())
            childScript = parent->GetComponentInChildren<MirrorCameraScript>(true);
    }
    if (!childScript) log::Error("Child script (MirrorCameraScript) should be in sibling object");
}

void MirrorReflectionScript::SwitchReflection(bool on) {
    // With disableIfInvisible off, visibility changes leave both components as they are.
    if (!disableIfInvisible) return;
    SetEnabled(on);
    if (MirrorCameraScript* camera = childScript.Get()) camera->SetEnabled(on);
}

void MirrorReflectionScript::OnBecameVisible() {
    SwitchReflection(true);
}

void MirrorReflectionScript::OnBecameInvisible() {
    SwitchReflection(false);
}

void MirrorReflectionScript::OnWillRenderObject() {
    MirrorCameraScript* camera = childScript.Get();
    // Only the main camera's draw asks for a picture. If the reflection camera's own draw did too,
    // RenderMirror could call itself through this callback.
    if (!Enabled() || !camera || Camera::Current() != Camera::Main()) return;
    camera->RenderMirror();
}

void MirrorReflectionScript::AddProxy(Ref<SceneObject> proxyGo) {
    SceneObject* proxy = proxyGo.Get();
    if (!proxy) return;
    // Each call adds another zone, so a box should be announced once.
    proxy->AddComponent<MirrorZone>().stayFrameCounter = stayFrameCounter;
}

}  // namespace sl
