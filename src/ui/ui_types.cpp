/*
 * Enters the component types of the menus, HUD and in-level panels into a type registry, each
 * under a text name. It keeps no state of its own; the registry passed in receives everything. The
 * types in turn list their fields and operations in their own Describe functions, as StartMenu,
 * UIImageFade and UIPanelFade do.
 */
#include "ui/ui_types.h"

#include "platform/scene/type_info.h"
#include "ui/chapter_selection.h"
#include "ui/check_point_selection.h"
#include "ui/checkpoints_menu.h"
#include "ui/contact_email.h"
#include "ui/fight_lost_ui.h"
#include "ui/game_start_options.h"
#include "ui/gui_manager.h"
#include "ui/highlight_fix.h"
#include "ui/joy_stick_toggle.h"
#include "ui/level_end_ui.h"
#include "ui/name_text_dialog.h"
#include "ui/new_game_confirm_menu.h"
#include "ui/operation_settings.h"
#include "ui/pause_menu.h"
#include "ui/post_process_switch.h"
#include "ui/question.h"
#include "ui/quit_game.h"
#include "ui/rendering_settings.h"
#include "ui/rendering_settings_switch.h"
#include "ui/rotation_method_toggle.h"
#include "ui/settings_notice.h"
#include "ui/settings_page.h"
#include "ui/show_hide_ui.h"
#include "ui/show_language.h"
#include "ui/start_logo.h"
#include "ui/start_menu.h"
#include "ui/ui_image_fade.h"
#include "ui/ui_panel_fade.h"

namespace sl {

// A component belongs in this list once, with its header included above so that the class is
// complete here. The text is independent of the C++ identifier: renaming a class leaves its
// registered name as it was until the string is edited too, and whatever looks the type up by text
// depends on that string. Some entries share a header with another type, so the includes and the
// entries do not pair up one to one.
void RegisterMenuTypes(TypeRegistry& registry) {
    registry.Add<GUIManager>("GUIManager");
    registry.Add<ChapterSelection>("ChapterSelection");
    registry.Add<CheckpointsMenu>("CheckpointsMenu");
    registry.Add<CheckPointSelection>("CheckPointSelection");
    registry.Add<CheckPointSelectionButton>("CheckPointSelectionButton");
    registry.Add<RenderingSettings>("RenderingSettings");
    registry.Add<PostProcessSwitch>("PostProcessSwitch");
    registry.Add<RenderingSettingsSwitch>("RenderingSettingsSwitch");
    registry.Add<OperationSettings>("OperationSettings");
    registry.Add<JoyStickToggle>("JoyStickToggle");
    registry.Add<RotationMethodToggle>("RotationMethodToggle");
    registry.Add<SettingsPage>("SettingsPage");
    registry.Add<StartLogo>("StartLogo");
    registry.Add<StartMenu>("StartMenu");
    registry.Add<PauseMenu>("PauseMenu");
    registry.Add<LevelEndUI>("LevelEndUI");
    registry.Add<FightLostUI>("FightLostUI");
    registry.Add<SettingsNotice>("SettingsNotice");
    registry.Add<UIImageFade>("UIImageFade");
    registry.Add<UIPanelFade>("UIPanelFade");
    registry.Add<ShowHideUI>("ShowHideUI");
    registry.Add<GameStartOptions>("GameStartOptions");
    registry.Add<ConfirmUI>("ConfirmUI");
    registry.Add<SelectGameMode>("SelectGameMode");
    registry.Add<ContactEmail>("ContactEmail");
    registry.Add<NewGameConfirmMenu>("NewGameConfirmMenu");
    registry.Add<Question>("Question");
    registry.Add<QuitGame>("QuitGame");
    registry.Add<ShowLanguage>("ShowLanguage");
    registry.Add<HighlightFix>("HighlightFix");
}

}  // namespace sl
