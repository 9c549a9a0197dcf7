/*
 * Walks the hierarchy under the root canvases, depth first, and hands live, enabled graphics to a
 * visitor along with the scale, clip and group state gathered from their ancestors. That state is
 * passed by value down the recursion, so what one subtree sets cannot leak into a sibling. Hit
 * testing and building the draw list are two visitors over the same walk, which keeps the topmost
 * hit in step with the drawing order. Layout is a separate pass: BuildDrawList runs it before
 * populating, while HitObject works on the rectangles as last arranged.
 */
#include "platform/ui/ui_walk.h"

#include <algorithm>

#include "platform/scene/engine.h"
#include "platform/scene/run_wide.h"
#include "platform/scene/screen.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"

namespace sl {
namespace {

struct WalkState {
    UiDrawContext context;
    GroupState group;
};

using Visitor = std::function<void(Graphic&, const UiDrawContext&, const GroupState&)>;

/// The canvas's own object keeps its scale out of the UI (the canvas covers the screen).
bool IsUiObject(const SceneObject& object) {
    const Canvas* canvas = object.GetComponent<Canvas>();
    return !(canvas && canvas->IsRoot());
}

/// A scaled object shows itself and its children scaled about its pivot; layout ignores it.
void ApplyScale(const SceneObject& object, UiDrawContext& context) {
    Vec3 scale = object.GetTransform().LocalScale();
    if ((scale.x == 1 && scale.y == 1) || !IsUiObject(object)) return;
    UiRect rect = RectOf(object);
    const RectTransform* own = object.GetComponent<RectTransform>();
    Vec2 pivot = rect.Min() + rect.Size() * (own ? own->Pivot : Vec2(0.5f));
    Vec2 s{scale.x, scale.y};
    // With points placed as stretch * p + shift, scaling about the pivot adds an inner step p * s
    // + (pivot - pivot * s). For pivot 100 and scale 2 under stretch 1 and shift 0, the shift
    // becomes -100 and the stretch 2, so 100 still lands on 100. The shift must be updated first,
    // because it needs the parent's stretch.
    context.shift = context.stretch * (pivot - pivot * s) + context.shift;
    context.stretch *= s;
}

void Walk(SceneObject& object, WalkState state, const Visitor& visit) {
    // Returning here cuts off the whole subtree, not just this object.
    if (!object.ActiveInHierarchy() || object.IsDestroyPending()) return;
    if (const CanvasGroup* group = object.GetComponent<CanvasGroup>(); group && group->Enabled()) {
        // The reset comes before the group's own values are applied, so those still count. Without
        // it alphas multiply down the tree: 0.5 inside 0.5 gives 0.25.
        if (group->IgnoreParentGroups) state.group = {};
        state.group.alpha *= group->Alpha;
        state.group.interactable = state.group.interactable && group->Interactable;
        state.group.blocksRaycasts = state.group.blocksRaycasts && group->BlocksRaycasts;
        state.context.alpha = state.group.alpha;
    }
    ApplyScale(object, state.context);
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        auto* graphic = dynamic_cast<Graphic*>(&object.ComponentAt(i));
        if (graphic && graphic->IsAlive() && graphic->Enabled()) visit(*graphic, state.context, state.group);
    }
    // Applied after the object's own graphics were visited, so a mask clips what is below it and
    // not the graphics beside it.
    if (const RectMask* mask = object.GetComponent<RectMask>(); mask && mask->Enabled()) {
        UiRect rect = state.context.Place(RectOf(object));
        // Nested masks narrow the clip; the first one replaces it, since the rectangle means
        // nothing until `clipped` is set.
        state.context.clip = state.context.clipped ? state.context.clip.Intersect(rect) : rect;
        state.context.clipped = true;
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) Walk(object.Child(i), state, visit);
}

/// Every canvas in hierarchy order as last searched, and the roots of the latest call.
struct CanvasCache {
    // Starts at the largest value, which a count of changes does not reach in practice, so the
    // first call searches.
    std::uint64_t searchedAt = ~std::uint64_t{0};
    std::vector<Canvas*> all;
    std::vector<Canvas*> roots;
};
RunWide<CanvasCache> sCanvasCache;

}  // namespace

const std::vector<Canvas*>& RootCanvases() {
    CanvasCache& cache = *sCanvasCache;
    cache.roots.clear();
    if (!Engine::Exists()) return cache.roots;
    if (cache.searchedAt != Canvas::EnableChanges()) {
        cache.all = Engine::Current().FindObjectsOfType<Canvas>();
        cache.searchedAt = Canvas::EnableChanges();
    }
    // Just the search is cached. Activity, root status and sort order are read afresh on each
    // call.
    for (Canvas* canvas : cache.all) {
        if (canvas->IsActiveAndEnabled() && canvas->IsRoot()) cache.roots.push_back(canvas);
    }
    // Insertion sort: stable, in place, and quick for the few canvases a scene has.
    for (std::size_t i = 1; i < cache.roots.size(); ++i) {
        Canvas* canvas = cache.roots[i];
        std::size_t j = i;
        // The strict comparison keeps canvases of equal order in hierarchy order: 2, 1a, 1b
        // becomes 1a, 1b, 2.
        for (; j > 0 && cache.roots[j - 1]->SortOrder > canvas->SortOrder; --j)
            cache.roots[j] = cache.roots[j - 1];
        cache.roots[j] = canvas;
    }
    return cache.roots;
}

void ForEachGraphic(const Visitor& visit) {
    // By index: a visitor may call a walk again, which refills the shared list.
    const std::vector<Canvas*>& roots = RootCanvases();
    for (std::size_t i = 0; i < roots.size(); ++i) {
        Canvas* canvas = roots[i];
        WalkState state;
        state.context.scale = canvas->ScaleFactor();
        Walk(canvas->Object(), state, visit);
    }
}

SceneObject* HitObject(Vec2 screenPoint) {
    SceneObject* hit = nullptr;
    ForEachGraphic([&](Graphic& graphic, const UiDrawContext& context, const GroupState& group) {
        if (!graphic.RaycastTarget || !group.blocksRaycasts) return;
        // Clips and rectangles are in canvas units, so the pixels are divided by the scale: at
        // scale 2, pixel 300 is unit 150.
        Vec2 point = screenPoint / context.scale;
        // The clip is stored with the ancestors' scales applied, so it is tested before Unplace
        // takes the point back to laid-out coordinates for Hit.
        if (context.clipped && !context.clip.Contains(point)) return;
        Vec2 laidOut;
        if (context.Unplace(point, laidOut) && graphic.Hit(laidOut))
            hit = &graphic.Object();  // later ones draw on top
    });
    return hit;
}

namespace {
void LayoutSubtree(SceneObject& object) {
    if (!object.ActiveInHierarchy()) return;
    if (LayoutGroup* group = object.GetComponent<LayoutGroup>(); group && group->Enabled()) group->Arrange();
    for (std::size_t i = 0; i < object.ChildCount(); ++i) LayoutSubtree(object.Child(i));
}
}  // namespace

std::optional<Vec2> WindowPointOf(const SceneObject& object) {
    const Canvas* canvas = CanvasOf(object);
    if (!canvas) return std::nullopt;
    std::vector<const SceneObject*> chain;
    for (const SceneObject* o = &object; o; o = o->Parent()) chain.push_back(o);
    UiDrawContext context;
    // ApplyScale nests each scale inside the context so far, so the chain, gathered from the
    // object upwards, has to be applied from the root down, as Walk does.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) ApplyScale(**it, context);
    Vec2 pixels = context.Place(RectOf(object).Center()) * canvas->ScaleFactor();
    // Flips y from counting up to counting down: at height 1080, 200 from the bottom is 880 from
    // the top.
    return Vec2(pixels.x, float(Screen::Height()) - pixels.y);
}

void RefreshLayout() {
    const std::vector<Canvas*>& roots = RootCanvases();
    for (std::size_t i = 0; i < roots.size(); ++i) LayoutSubtree(roots[i]->Object());
}

void RebuildLayout(SceneObject& object) {
    LayoutSubtree(object);
}

void BuildDrawList(UiDrawList& list) {
    RefreshLayout();
    ForEachGraphic([&](Graphic& graphic, const UiDrawContext& context, const GroupState&) {
        graphic.Populate(list, context);
    });
}

}  // namespace sl
