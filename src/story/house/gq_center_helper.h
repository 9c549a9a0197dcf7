#pragma once
/// The middle of the story board's list: the widget whose centre comes into this rectangle is the
/// centred one, which stops the list. Widgets enter, stay and leave as the list moves.

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"

namespace sl {

class gq_GalleryItem;
class gq_GalleryManager;

class gq_CenterHelper final : public Component {
public:
    Ref<gq_GalleryManager> GalleryManager;

    static void Describe(TypeInfo<gq_CenterHelper>& type) {
        type.Field("GalleryManager", &gq_CenterHelper::GalleryManager);
    }

    void WidgetEnterOrStay(gq_GalleryItem& widget);
    void WidgetLeave(gq_GalleryItem& widget);

private:
    void OnLateStep() override;
    void OnDisable() override { inside_.clear(); }
    bool Contains(const gq_GalleryItem& widget) const;

    std::vector<Ref<gq_GalleryItem>> inside_;
};

}  // namespace sl
