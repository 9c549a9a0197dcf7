#pragma once
/// The story board's gallery: a horizontally scrolling list of story entries whose pages follow
/// the plot number. The centred entry opens in a full window, where its pages can be turned back
/// to the first one. Entries come from the scene; their names and pages from the per-language
/// story-board file, one widget per entry made from the item template.

#include <string>
#include <vector>

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"
#include "platform/ui/ui_event.h"
#include "story/house/gq_qorv_info.h"

namespace sl {

class Button;
class ScrollBar;
class ScrollRect;
class SceneObject;
class Text;
class UiImage;
class gq_GalleryItem;

enum class ScrollDir { SD_Right = 0, SD_Left = 1 };

class gq_GalleryManager final : public Component {
public:
    static constexpr std::string_view QorvName = "FotrelManager";
    static constexpr std::string_view kFile = "UI/Gallery.txt";
    static constexpr std::string_view kLockedPage = "......";
    static constexpr std::string_view kMainUITag = "MainUICanvas";
    static constexpr std::string_view kPageAxis = "Horizontal_1";
    static constexpr std::string_view kCancelButton = "Cancel";
    /// Axis values that turn a page in the full window, and that move the list.
    static constexpr float kPageAxisThreshold = 0.5f;
    static constexpr float kScrollAxisThreshold = 0.1f;
    /// Seconds from opening until the board takes input.
    static constexpr float kReadyDelay = 0.5f;

    std::vector<gq_QorvInfo> m_Items;
    Ref<SceneObject> FullWindowRoot;
    Ref<UiImage> m_FullIcon;
    Ref<Text> m_TextName;
    Ref<Text> m_FullInfoText;
    Ref<Button> FullButtonClose;
    Ref<Button> FullButtonNext;
    Ref<Button> FullButtonPrev;
    /// Copied once per entry.
    Ref<SceneObject> ItemTemplate;
    /// The scroll content; child i is entry i.
    Ref<SceneObject> GalleryPanel;
    Ref<ScrollRect> scrollRect;
    Ref<ScrollBar> srollBar;
    /// Canvas units per second that move the list one way.
    Vec2 scrollVelocity{1, 0};
    float scrollInitialValue = 0.02f;
    /// The placeholder picture of locked entries.
    std::string Unknown;

    static void Describe(TypeInfo<gq_GalleryManager>& type);

    /// The plot number the pages follow; written by the story.
    int PlotId() const { return plotId_; }
    void SetPlotId(int plotId) { plotId_ = plotId; }
    int CurrItemId() const { return _currItemId; }
    /// Ready for input: opened and settled.
    bool IsReady() const { return _reset; }
    /// The pages of each entry, as the file gave them.
    const std::vector<std::vector<std::string>>& Pages() const { return _galleryItemIntros; }

    /// Reloads the story-board file for the current language and rebuilds the widgets.
    void Initialize();
    /// Applies the plot number's pages and the lock display, when it changed or the widgets are new.
    void RefreshIteminfo();
    /// The record's page for the applied plot number, when the entry has one.
    void SetItemInfo(int id);
    /// Opens or closes the full window; `event`, the entry's click event, fires when it opens.
    void FullWindow(bool show, const std::string& name, const std::string& info, const std::string& icon,
                    UiEvent<> event = {});
    void ClosetFullWindow() { FullWindow(false, "", "", ""); }
    void NextPageForCurrItem();
    void PrevPageForCurrItem();
    void ScrollToNextItem(ScrollDir dir);
    void StopScroll();
    void CenterItem(gq_GalleryItem& widget);

    /// Parses the file's text into pages and names, then rebuilds the widgets; ignored when the
    /// entry count differs from the records.
    void Apply(const std::string& text);

private:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStep() override;

    void BuildWidgets();
    gq_GalleryItem* Widget(int id) const;
    /// Settles the board of opening `opening`; a board closed (or reopened) meanwhile is left alone.
    static Routine BecomeReady(Ref<gq_GalleryManager> self, int opening);
    /// Shows page `PageId` of the current entry, and the page buttons that lead somewhere.
    void ShowCurrentPage();
    void SetPageButtons(bool prev, bool next);
    void ScrollByInput();
    void PageByInput();

    int plotId_ = -1;
    bool _scrollToNextItem = false;
    bool _reset = false;
    Ref<gq_GalleryItem> _currItem;
    int _currItemId = 0;
    Ref<SceneObject> _prevSelected;
    Ref<SceneObject> _prevSelectedGo;
    int _plotId = 0;
    /// Counts openings and closings, so a late settle knows its opening is over.
    int openings_ = 0;
    /// The widgets were rebuilt and have not shown the plot's pages yet.
    bool widgetsFresh_ = false;
    std::vector<std::vector<std::string>> _galleryItemIntros;
    Ref<SceneObject> _mainUICanvas;
};

template <>
struct EnumNames<ScrollDir> {
    static constexpr std::pair<std::string_view, ScrollDir> kNames[] = {{"SD_Right", ScrollDir::SD_Right},
                                                                        {"SD_Left", ScrollDir::SD_Left}};
};

}  // namespace sl
