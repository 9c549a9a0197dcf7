#include "story/story_types.h"

#include "platform/scene/type_info.h"
#include "story/dialogue/dialogue_point.h"
#include "story/dialogue/dialogues.h"
#include "story/dialogue/dialogues_no_window.h"
#include "story/dialogue_trigger.h"
#include "story/fragment.h"
#include "story/gq_gallery_manager.h"
#include "story/notify_story_unlock.h"
#include "story/office.h"
#include "story/office_relay.h"
#include "story/skip_dialogue.h"
#include "story/story.h"
#include "story/type_writer.h"

namespace sl {

void RegisterStoryTypes(TypeRegistry& registry) {
    registry.Add<DialogueTrigger>("DialogueTrigger");
    registry.Add<DialoguePoint>("DialoguePoint");
    registry.Add<Dialogues>("Dialogues");
    registry.Add<Dialogues_NoWindow>("Dialogues_NoWindow");
    registry.Add<Fragment>("Fragment");
    registry.Add<gq_GalleryManager>("gq_GalleryManager");
    registry.Add<NotifyStoryUnlock>("NotifyStoryUnlock");
    registry.Add<Office>("Office");
    registry.Add<OfficeRelay>("OfficeRelay");
    registry.Add<SkipDialogue>("SkipDialogue");
    registry.Add<Story>("Story");
    registry.Add<TypeWriter>("TypeWriter");
}

}  // namespace sl
