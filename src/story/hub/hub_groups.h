#pragma once
/// What the hub, its hooks and the game intro share: the hub's child groups by name, firing and
/// showing children by index, and routines hosted on the game manager so that they run on while
/// the hub is hidden.

#include <string_view>
#include <vector>

#include "platform/scene/ref.h"
#include "platform/scene/routine.h"

namespace sl {

class SceneObject;

namespace hub {

inline constexpr std::string_view kStages = "Stages";
inline constexpr std::string_view kQuitGames = "QuitGames";
inline constexpr std::string_view kLevelEndVideoStarts = "LevelEndVideoStarts";
inline constexpr std::string_view kLevelEndVideoEnds = "LevelEndVideoEnds";
inline constexpr std::string_view kLevelInternalVideoStarts = "LevelInternalVideoStarts";
inline constexpr std::string_view kLevelInternalVideoEnds = "LevelInternalVideoEnds";
inline constexpr std::string_view kLevelInternalVideoBackToOffices = "LevelInternalVideoBackToOffices";
inline constexpr std::string_view kShowStoryBoard = "ShowStoryBoard";
inline constexpr std::string_view kHideStoryBoard = "HideStoryBoard";
inline constexpr std::string_view kGlobalLightTag = "GlobalLight";
inline constexpr std::string_view kPlayerTag = "Player";
inline constexpr std::string_view kCullingCamTag = "CullingCam";

void SetActive(const Ref<SceneObject>& object, bool active);
void SetActive(SceneObject* object, bool active);
/// Child `index` of `group`; none for a missing group or an index outside it.
SceneObject* ChildAt(const SceneObject* group, int index);
void HideChildren(SceneObject* group);
/// Hands `object` to the game manager's trigger start; nothing for none.
void Fire(SceneObject* object);
void FireAll(const std::vector<Ref<SceneObject>>& triggers);
/// The game manager's fresh-start mode: no stored state is read or written.
bool FreshStart();
/// Runs `routine` on the game manager; dropped without one.
RoutineHandle Host(Routine routine);

}  // namespace hub
}  // namespace sl
