/*
 * Routes text to the current event system, drops it when there is none, and empties the
 * composition after each commit.
 */
#include "platform/ui/text_input.h"

#include <string>

#include "platform/ui/event_system.h"

namespace sl {

void ReceiveText(std::string_view text, bool composing) {
    EventSystem* system = EventSystem::Current();
    if (!system) return;
    if (composing) {
        system->SetComposition(std::string(text));
    } else {
        system->PushText(text);
        system->SetComposition({});
    }
}

}  // namespace sl
