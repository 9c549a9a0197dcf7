/*
 * Polls the panel's children on each late step and turns their movement through this rectangle
 * into single enter and leave events. The list of widgets inside carries over between steps, and
 * each widget's own OnCenter flag keeps its event from repeating. Entering also reports the widget
 * to the gallery manager, while leaving tells only the widget.
 */
#include "story/house/gq_center_helper.h"

#include <algorithm>

#include "platform/scene/scene_object.h"
#include "platform/ui/rect_transform.h"
#include "story/gq_gallery_manager.h"
#include "story/house/gq_gallery_item.h"

namespace sl {

bool gq_CenterHelper::Contains(const gq_GalleryItem& widget) const {
    return RectOf(Object()).Contains(RectOf(widget.Object()).Center());
}

void gq_CenterHelper::OnLateStep() {
    const gq_GalleryManager* manager = GalleryManager.Get();
    const SceneObject* panel = manager ? manager->GalleryPanel.Get() : nullptr;
    // Destroyed widgets go first, because the loop below dereferences each entry without a check.
    std::erase_if(inside_, [](const Ref<gq_GalleryItem>& widget) { return !widget; });
    // Leaving first, so the widget that stops the list is the only one left centred.
    for (std::size_t i = 0; i < inside_.size();) {
        gq_GalleryItem& widget = *inside_[i];
        // A widget that is hidden or has moved to another parent counts as having left, even with
        // its centre still inside.
        if (widget.Object().ActiveInHierarchy() && widget.Object().Parent() == panel && Contains(widget)) {
            ++i;
            continue;
        }
        // The next entry slides into slot i, so i advances only when a widget is kept.
        inside_.erase(inside_.begin() + std::ptrdiff_t(i));
        WidgetLeave(widget);
    }
    if (!panel) return;
    for (std::size_t i = 0; i < panel->ChildCount(); ++i) {
        gq_GalleryItem* widget = panel->Child(i).GetComponent<gq_GalleryItem>();
        if (!widget || !widget->Object().ActiveInHierarchy() || widget->IsDestroyPending() ||
            !Contains(*widget))
            continue;
        if (std::find(inside_.begin(), inside_.end(), Ref<gq_GalleryItem>(widget)) == inside_.end())
            inside_.emplace_back(widget);
        WidgetEnterOrStay(*widget);
    }
}

void gq_CenterHelper::WidgetEnterOrStay(gq_GalleryItem& widget) {
    if (widget.OnCenter) return;
    widget.OnCenter = true;
    widget.CenterEvent(true);
    if (gq_GalleryManager* manager = GalleryManager.Get()) manager->CenterItem(widget);
}

void gq_CenterHelper::WidgetLeave(gq_GalleryItem& widget) {
    if (!widget.OnCenter) return;
    widget.OnCenter = false;
    widget.CenterEvent(false);
}

}  // namespace sl
