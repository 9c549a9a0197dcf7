#pragma once
/// The creatures' sounds live on helper objects that each carry an ambient emitter; a missing
/// object or emitter plays nothing.

namespace sl {

class SceneObject;

void PostAmbient(SceneObject* holder);
void StopAmbient(SceneObject* holder, float fadeSeconds);

}  // namespace sl
