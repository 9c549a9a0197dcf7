#pragma once
/// The walks over every root canvas that drawing, pointer hits and layout share: canvases by sort
/// order, each subtree in hierarchy order, parents first, with the group state and the clip of
/// masks above each graphic.

#include <functional>
#include <optional>
#include <vector>

#include "platform/math/types.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_draw_list.h"

namespace sl {

class Graphic;
class SceneObject;

/// Active, enabled root canvases, lowest sort order (drawn first) first. The list is reused by the
/// next call; the scene is searched again only after a canvas switched on or off.
const std::vector<Canvas*>& RootCanvases();

/// Calls `visit` for each active, enabled graphic in drawing order; `context` carries the canvas
/// scale, the group alpha and the clip, `group` the groups' interaction state.
void ForEachGraphic(
    const std::function<void(Graphic&, const UiDrawContext& context, const GroupState& group)>& visit);

/// The object of the topmost graphic under `screenPoint` (window pixels from the bottom left) that
/// takes pointer hits; nullptr for none.
SceneObject* HitObject(Vec2 screenPoint);

/// Where `object`'s rectangle shows its centre, in window pixels from the top left (as pointer
/// input reports them); none when it is on no canvas.
std::optional<Vec2> WindowPointOf(const SceneObject& object);

/// Places the children of every layout group, outer groups first.
void RefreshLayout();
/// The same for the groups on `object` and below it only, now.
void RebuildLayout(SceneObject& object);

/// Everything the UI draws this frame.
void BuildDrawList(UiDrawList& list);

}  // namespace sl
