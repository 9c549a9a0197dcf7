/*
 * Starts loading the version text and keeps it in the component once it arrives.
 */
#include "core/files/updater.h"

#include "core/files/localized_text_loader.h"

namespace sl {

void Updater::LoadVersion() {
    LocalizedTextLoader::Request request;
    request.file = std::string(kFile);
    request.errorLine = std::string(kErrorLine);
    // The callback holds a Ref, so a component gone before the text arrives is skipped.
    request.parse = [self = Ref<Updater>(this)](const std::string& text) {
        if (Updater* live = self.Get()) live->Version = text;
    };
    LocalizedTextLoader::Start(std::move(request));
}

}  // namespace sl
