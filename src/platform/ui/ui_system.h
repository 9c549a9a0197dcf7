#pragma once
/// The UI's part of the frame: after the late steps it lays out every canvas and builds the draw
/// list; when drawing, a drawer (if one is installed) puts it on screen over the scene.

#include <memory>

#include "platform/scene/engine.h"
#include "platform/ui/ui_draw_list.h"

namespace sl {

/// Puts a draw list on screen; the render module provides one.
class UiDrawer {
public:
    virtual ~UiDrawer() = default;
    /// `width` and `height` are the window's size in pixels.
    virtual void Draw(const UiDrawList& list, int width, int height) = 0;
};

class UiSystem final : public EngineSystem {
public:
    void SetDrawer(std::unique_ptr<UiDrawer> drawer) { drawer_ = std::move(drawer); }
    /// The list built this frame; empty while no drawer is installed.
    const UiDrawList& DrawList() const { return list_; }

    void Visibility() override;
    void Draw() override;

private:
    UiDrawList list_;
    std::unique_ptr<UiDrawer> drawer_;
};

}  // namespace sl
