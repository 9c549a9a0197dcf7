#pragma once
/// The hub's hold on its characters, its camera follow and its game screen: stored poses, and
/// which control drives each character in which part of the story.

#include <string_view>

namespace sl {

class SceneObject;

namespace hub {

/// Position and rotation as the engine's JSON text (nothing for none).
void StorePose(const SceneObject* character, std::string_view targetKey, std::string_view rotationKey);
/// The stored ground position (x and z; the height stays) and rotation; unreadable text counts
/// as absent.
void RestorePose(SceneObject* character, std::string_view targetKey, std::string_view rotationKey);
/// From here on the walk-to-target control drives the character, with no camera hand-over.
void HandToWalk(SceneObject* character);
/// Every control off: the character stands for the quit scene.
void TakeControlAway(SceneObject& character);
/// The camera follows `target` from now on; none stops and disables the follow.
void SetFollow(SceneObject& camera, SceneObject* target);
/// The office screen shows the paused game's picture in place of its running animation. False
/// when the picture's switch has not woken yet: its wake would switch it off again, so the caller
/// repeats this once the screen has woken.
bool ShowGameOnScreen(SceneObject& screen);
void SetScreenAnimated(SceneObject& screen, bool animated);

}  // namespace hub
}  // namespace sl
