/*
 * Enters the core folder's classes in the type registry under text names, so that code holding the
 * registry can reach a class by its name. The work is one flat list, run from top to bottom, and
 * the caller supplies the registry that receives the components. The last entry is of another kind
 * and goes to a separate registry that the function fetches itself.
 */
#include "core/core_types.h"

#include "core/auto_rotate.h"
#include "core/files/updater.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/loading_scene_manager.h"
#include "core/save/checkpoint_save_read.h"
#include "core/save/save_game.h"
#include "core/scenes/boot_loader.h"
#include "core/scenes/game_frame_rate.h"
#include "core/scenes/level_restarter.h"
#include "core/scenes/level_selector.h"
#include "core/scenes/pause_button.h"
#include "core/scenes/start_screen.h"
#include "core/scenes/switch_scene.h"
#include "core/sound/audio_volume.h"
#include "core/sound/background_music.h"
#include "core/sound/game_sound_switch.h"
#include "core/sound/play_bg_sound.h"
#include "core/sound/play_sfx.h"
#include "core/sound/play_sound.h"
#include "core/sound/sound_manager.h"
#include "core/sound/sound_setting_switch.h"
#include "core/sound/xa_state.h"
#include "platform/animation/state_behaviour.h"
#include "platform/scene/type_info.h"

namespace sl {

void RegisterCoreTypes(TypeRegistry& registry) {
    // The name is a literal of its own, so renaming a class in C++ leaves its registered name as
    // it was.
    registry.Add<GameManager>("GameManager");
    registry.Add<AutoRotate>("AutoRotate");
    registry.Add<LevelManager>("LevelManager");
    registry.Add<LoadingSceneManager>("LoadingSceneManager");
    registry.Add<SwitchScene>("SwitchScene");
    registry.Add<BootLoader>("BootLoader");
    registry.Add<GameFrameRate>("GameFrameRate");
    registry.Add<LevelSelector>("LevelSelector");
    registry.Add<LevelRestarter>("LevelRestarter");
    registry.Add<StartScreen>("StartScreen");
    registry.Add<PauseButton>("PauseButton");
    registry.Add<Updater>("Updater");
    registry.Add<CheckpointSaveRead>("CheckpointSaveRead");
    registry.Add<SaveGame>("SaveGame");
    registry.Add<SoundManager>("SoundManager");
    registry.Add<SoundSettingSwitch>("SoundSettingSwitch");
    registry.Add<AudioVolume>("AudioVolume");
    registry.Add<GameSoundSwitch>("GameSoundSwitch");
    registry.Add<XaState>("XaState");
    registry.Add<PlayBgSound>("PlayBgSound");
    registry.Add<PlaySound>("PlaySound");
    registry.Add<BackgroundMusic>("BackgroundMusic");
    // An animation state behaviour, not a component: it bypasses the `registry` argument, so
    // calling this function for another registry runs this Add again.
    StateBehaviourTypes::Get().Add<PlaySFX>("PlaySFX");
}

}  // namespace sl
