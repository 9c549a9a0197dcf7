/*
 * Passes PlotId to the story each time the object is enabled.
 */
#include "story/notify_story_unlock.h"

#include "story/story.h"

namespace sl {

void NotifyStoryUnlock::OnEnable() {
    if (Story* story = Story::Instance()) story->Notify(PlotId);
}

}  // namespace sl
