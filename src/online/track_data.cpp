/*
 * On becoming active, a marker gathers the current section and times from DataManager and sends
 * them with its mailboxID through the tracking call that dataType selects.
 */
#include "online/track_data.h"

#include <string>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "online/data_manager.h"

namespace sl {

void TrackData::OnEnable() {
    DataManager* data = DataManager::Instance();
    // Nothing is reported unless all three managers exist.
    if (!data || !LevelManager::Instance() || !GameManager::Instance()) return;
    const std::string section = DataManager::SectionText(data->CurrSection());
    // The casts drop the fraction: 12.9 is reported as 12.
    const int chapterTime = int(data->CurrLevelTimeTotal());
    const int allTime = int(data->GameTimeTotal());
    switch (dataType) {
        case eMapDataEventType::EMDET_SUN:
            data->TrackSun(std::to_string(mailboxID), section, chapterTime, allTime);
            break;
        case eMapDataEventType::EMDET_MAILBOX:
            data->TrackMailBox(mailboxID, section, chapterTime, allTime);
            break;
        case eMapDataEventType::EMDET_NONE:
            break;
    }
}

}  // namespace sl
