/*
 * Hides the questionnaire button by the hub's state and opens its address on request.
 */
#include "ui/question.h"

#include "platform/input/input.h"
#include "platform/scene/scene_object.h"
#include "story/office.h"

namespace sl {

bool Question::ShouldHide() const {
    Office* office = Office::Instance();
    if (inLevel) return isFinal && office;
    return office && !office->IsActiveAndEnabled();
}

void Question::OnWake() {
    HideWhenRuledOut();
}

void Question::OnEnable() {
    // Checked again at each enable, because the hub may have come, gone or closed since waking.
    HideWhenRuledOut();
}

void Question::HideWhenRuledOut() {
    if (ShouldHide()) Object().SetActive(false);
}

void Question::OpenUrl() {
    if (!url.empty()) Input::OpenURL(url);
}

}  // namespace sl
