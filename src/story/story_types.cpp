/*
 * Binds the story component classes to their names in the type registry, one Add call per class.
 * The single function here keeps no state of its own and leaves the results in the registry that
 * the caller passes in. The class is the template argument and the name is a plain string, so the
 * compiler doesn't check that the two agree. The component headers are included here, while the
 * function's own header only forward-declares TypeRegistry, so callers needn't pull them in.
 */
#include "story/story_types.h"

#include "platform/scene/type_info.h"
#include "story/collect/creature_intro.h"
#include "story/collect/enter_tip.h"
#include "story/collect/fragment_proxy.h"
#include "story/collect/guide_highlight.h"
#include "story/collect/juke_box.h"
#include "story/collect/juke_box_ui.h"
#include "story/collect/land_mark.h"
#include "story/collect/video_item_button.h"
#include "story/collect/video_pack.h"
#include "story/cues/ai_character_control.h"
#include "story/cues/camera_fade.h"
#include "story/cues/camera_locator.h"
#include "story/cues/camera_robot.h"
#include "story/cues/focus.h"
#include "story/cues/follow.h"
#include "story/cues/set_lookat_target.h"
#include "story/cues/set_target.h"
#include "story/cues/third_person_character.h"
#include "story/cues/third_person_user_control.h"
#include "story/cues/video_camera.h"
#include "story/dialogue/dialogue_point.h"
#include "story/dialogue/dialogues.h"
#include "story/dialogue/dialogues_no_window.h"
#include "story/dialogue_trigger.h"
#include "story/fragment.h"
#include "story/gq_gallery_manager.h"
#include "story/house/end_credits.h"
#include "story/house/gq_center_helper.h"
#include "story/house/gq_gallery_item.h"
#include "story/house/house.h"
#include "story/house/video_scene_end.h"
#include "story/hub/game_intro.h"
#include "story/hub/play_house_video.h"
#include "story/hub/switch_hooks.h"
#include "story/hub/switch_to_house.h"
#include "story/hub/video_hooks.h"
#include "story/notify_story_unlock.h"
#include "story/office.h"
#include "story/skip_dialogue.h"
#include "story/story.h"
#include "story/type_writer.h"

namespace sl {

// The registry is taken by reference and filled in place. No call here uses the result of another,
// so a new class needs just its header above and one line with its name. A class without a line
// isn't registered by this function.
void RegisterStoryTypes(TypeRegistry& registry) {
    // The string repeats the class name letter for letter, here and in the lines below. Renaming a
    // class in C++ leaves its string as it was, so the two have to be looked at together.
    registry.Add<AICharacterControl>("AICharacterControl");
    registry.Add<CameraFade>("CameraFade");
    registry.Add<CameraLocator>("CameraLocator");
    registry.Add<CameraRobot>("CameraRobot");
    registry.Add<Focus>("Focus");
    registry.Add<Follow>("Follow");
    registry.Add<SetLookatTarget>("SetLookatTarget");
    registry.Add<SetTarget>("SetTarget");
    registry.Add<ThirdPersonCharacter>("ThirdPersonCharacter");
    registry.Add<ThirdPersonUserControl>("ThirdPersonUserControl");
    registry.Add<VideoCamera>("VideoCamera");
    registry.Add<DialogueTrigger>("DialogueTrigger");
    registry.Add<DialoguePoint>("DialoguePoint");
    registry.Add<Dialogues>("Dialogues");
    // The underscore belongs to both the class name and the string.
    registry.Add<Dialogues_NoWindow>("Dialogues_NoWindow");
    registry.Add<EndCredits>("EndCredits");
    registry.Add<CreatureIntro>("CreatureIntro");
    registry.Add<EnterTip>("EnterTip");
    registry.Add<Fragment>("Fragment");
    registry.Add<FragmentProxy>("FragmentProxy");
    registry.Add<GuideHighlight>("GuideHighlight");
    registry.Add<JukeBox>("JukeBox");
    registry.Add<JukeBoxUI>("JukeBoxUI");
    registry.Add<LandMark>("LandMark");
    registry.Add<VideoItemButton>("VideoItemButton");
    registry.Add<VideoPack>("VideoPack");
    // The gq_ names keep their lower-case prefix in the string as well.
    registry.Add<gq_CenterHelper>("gq_CenterHelper");
    registry.Add<gq_GalleryItem>("gq_GalleryItem");
    registry.Add<gq_GalleryManager>("gq_GalleryManager");
    registry.Add<House>("House");
    registry.Add<NotifyStoryUnlock>("NotifyStoryUnlock");
    registry.Add<GameIntro>("GameIntro");
    // The classes for level ends, level and office switches and video events have no include named
    // after them; they come in through the other story headers.
    registry.Add<LevelEndEndVideo>("LevelEndEndVideo");
    registry.Add<LevelEndStartVideo>("LevelEndStartVideo");
    registry.Add<LevelInternalEndVideo>("LevelInternalEndVideo");
    registry.Add<LevelInternalStartVideo>("LevelInternalStartVideo");
    registry.Add<LevelSwitchToOffice>("LevelSwitchToOffice");
    registry.Add<Office>("Office");
    registry.Add<OfficeSwitchToLevel>("OfficeSwitchToLevel");
    registry.Add<PlayHouseVideo>("PlayHouseVideo");
    registry.Add<PlayLastVideo>("PlayLastVideo");
    registry.Add<SwitchToHouse>("SwitchToHouse");
    registry.Add<VideoEvent>("VideoEvent");
    registry.Add<SkipDialogue>("SkipDialogue");
    registry.Add<Story>("Story");
    registry.Add<TypeWriter>("TypeWriter");
    registry.Add<VideoSceneEnd>("VideoSceneEnd");
}

}  // namespace sl
