/*
 * Answers whether a name is one of the game's own fixed preference keys, by looking it up in a
 * constant table. The table is the only state, so the check can be called at any time and in any
 * order.
 */
#include "online/game_keys.h"

#include <algorithm>
#include <iterator>

namespace sl {
namespace {

// A new preference key with a fixed name has to be added here too, or IsGameKey will not know it.
// The groups and their order are for the reader only; the lookup ignores them.
constexpr std::string_view kGameKeys[] = {
    // Level state and progress.
    "CheckPointPosition", "CheckPointCamDir", "CheckPointPlayerOrientation", "CheckPointCamDistance",
    "CamFarPlane", "CamRealFarPlane", "CullingFarDistance", "ExtraLayerDistances", "CheckPointList",
    "TriggerList", "TriggeredGoList", "CoinList", "FragmentList", "PerspectiveModifierList",
    "PerspectiveModifierShow", "PerspectiveModifierDestroyed", "PerspectiveModifierLocations",
    "CameraFixedModifierList", "CameraFixedModifierShow", "CameraFixedModifierDestroyed",
    "CameraFixedModifierLocations", "PathMovementList", "SimpleTranslationList", "AutoRotationList",
    "LaserActivateList", "LaserDeactivateList", "LinkPortLightenedList", "LinkPortDarkenedList",
    "WaterBoxSignFullList", "LevelZoneDestroyed", "ScaleOfModels", "PositionOfModels", "LevelScore",
    "PlayerKilledCount", "SceneName", "Score", "InLevel", "FullGameMode",
    // Sound.
    "BgMusic", "Sfx", "BGMusicVolumeScale", "SFXVolumeScale", "CurrBgMusic", "CurrBgAmbience0",
    "CurrBgAmbience1", "CurrBgMusicVolume", "CurrBgAmbience0Volume", "CurrBgAmbience1Volume",
    // Controls and camera.
    "SwitchKeys", "MovementMode", "RotationMethod", "Pad_Position", "OrbitSpeed", "SkyBoxGlobalScale",
    "JoystickNotice",
    // Mechanisms.
    "CheckPointId", "CoinEnabledList", "HeadLightStatus", "Boat_Name", "Boat_Location", "WaterPosition",
    "CupPosition", "CupScale", "CupFull", "CupMass", "RainCloud",
    // Settings.
    "Language", "Bloom", "ColorGrading", "EdgeDetection", "Shadow", "Detail", "Vignette", "SunShaft",
    // Story and hub.
    "CurrentStageId", "NextLevelId", "Target_Man", "Rotation_Man", "Target_Woman", "Rotation_Woman",
    "Target_OfficeCamera", "Ortho_OfficeCamera", "PlotId", "StoryBoardUnlocked", "ClipsPlayed", "CurrPlaying",
    "LandMarkClrScale", "SunShaftIntensity",
    // World.
    "TOD", "WaterLevel", "OrionStars", "Target_Bird", "Rotation_Bird",
    // Accounts.
    "UserName", "Password", "LoginBgId",
    // Role keys without a role, as a missing role id would leave them.
    "_CreateTime", "_AddDay", "_LastGameTime", "_CurrSection", "_TotalTime", "_LevelTime", "_Section",
    "_KillCounts"};

}  // namespace

// Compares whole names, case included: "Score" is a game key, while "score" and "Score1" are not.
// A key with a role id in front, such as "7_AddDay", gives false as well, because only the bare
// "_AddDay" is listed. An empty name is not in the table. The scan is linear, which suits
// occasional checks.
bool IsGameKey(std::string_view key) {
    return std::find(std::begin(kGameKeys), std::end(kGameKeys), key) != std::end(kGameKeys);
}

}  // namespace sl
