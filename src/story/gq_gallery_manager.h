#pragma once
/// The story board's gallery: entries whose pages follow the plot number.

#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

class gq_GalleryManager final : public Component {
public:
    static void Describe(TypeInfo<gq_GalleryManager>& type) {
        type.Property("PlotId", &gq_GalleryManager::PlotId, &gq_GalleryManager::SetPlotId)
            .Operation("Initialize", &gq_GalleryManager::Initialize);
    }

    /// The plot number the pages follow.
    int PlotId() const { return plotId_; }
    void SetPlotId(int plotId) { plotId_ = plotId; }
    /// Reloads the entries for the current language.
    // pending: the entries and their pages.
    void Initialize() {}

private:
    int plotId_ = -1;
};

}  // namespace sl
