/*
 * Reports video moments to the hub: one hook raises the stage, say from 1 to 2, the others pass on
 * their ids.
 */
#include "story/hub/video_hooks.h"

#include "story/office.h"

namespace sl {

void LevelEndStartVideo::OnStart() {
    if (Office* hub = Office::Instance()) hub->SetStageId(hub->StageId() + 1);
}

void LevelInternalStartVideo::OnEnable() {
    if (Office* hub = Office::Instance()) hub->LevelInternalVideoStart(videoId);
}

void LevelInternalEndVideo::OnEnable() {
    if (Office* hub = Office::Instance()) hub->LevelInternalVideoEnd(videoId, partId);
}

}  // namespace sl
