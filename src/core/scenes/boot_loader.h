#pragma once
/// The boot scene's hand-over: waits until the game manager has settled the language, which every
/// text loader needs, then loads the scene the program opens with, or the first fallback the
/// content has.

#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "platform/scene/type_info.h"

namespace sl {

class BootLoader final : public Component {
public:
    /// Real seconds to wait for the language list before going on without it.
    static constexpr float kDefaultLanguageTimeout = 5.0f;

    /// Tried in order when the content lacks the opening scene.
    std::vector<std::string> FallbackScenes{"Level_0"};
    float LanguageTimeout = kDefaultLanguageTimeout;

    static void Describe(TypeInfo<BootLoader>& type) {
        type.Field("FallbackScenes", &BootLoader::FallbackScenes)
            .Field("LanguageTimeout", &BootLoader::LanguageTimeout);
    }

    /// The opening scene when the content has it, else the first fallback it has; empty for none.
    std::string NextScene() const;

private:
    void OnStart() override;
    Routine HandOver();
};

}  // namespace sl
