#include "platform/ui/ui_system.h"

#include "platform/scene/screen.h"
#include "platform/ui/ui_walk.h"

namespace sl {

void UiSystem::Visibility() {
    list_.Clear();
    // Without a screen only the layout matters: it places what the pointer and scripts find.
    if (drawer_)
        BuildDrawList(list_);
    else
        RefreshLayout();
}

void UiSystem::Draw() {
    if (drawer_) drawer_->Draw(list_, Screen::Width(), Screen::Height());
}

}  // namespace sl
