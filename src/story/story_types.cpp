#include "story/story_types.h"

#include "platform/scene/type_info.h"
#include "story/dialogue_trigger.h"
#include "story/fragment.h"
#include "story/office.h"
#include "story/office_relay.h"
#include "story/story.h"

namespace sl {

void RegisterStoryTypes(TypeRegistry& registry) {
    registry.Add<DialogueTrigger>("DialogueTrigger");
    registry.Add<Fragment>("Fragment");
    registry.Add<Office>("Office");
    registry.Add<OfficeRelay>("OfficeRelay");
    registry.Add<Story>("Story");
}

}  // namespace sl
