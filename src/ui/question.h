#pragma once
/// The questionnaire button: opens its address in the browser; hidden where the hub rules it out.

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

class Question final : public Component {
public:
    std::string url;
    bool inLevel = false;
    bool isFinal = false;

    static void Describe(TypeInfo<Question>& type) {
        type.Field("url", &Question::url)
            .Field("inLevel", &Question::inLevel)
            .Field("isFinal", &Question::isFinal)
            .Operation("OpenUrl", &Question::OpenUrl);
    }

    void OpenUrl();
    /// In a level, the final questionnaire waits for a game without the hub; on the start screen
    /// it shows only while no hub exists or the hub is open.
    bool ShouldHide() const;

private:
    void OnWake() override;
    void OnEnable() override;
    void HideWhenRuledOut();
};

}  // namespace sl
