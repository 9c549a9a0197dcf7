/*
 * Fills the story board from a text file and runs its scrolling list and full window. Initialize
 * loads the file, Apply parses it and BuildWidgets makes one copy per record, so record i, page
 * list i and panel child i belong together. PlotId() is the plot last set, while _plotId is the
 * one RefreshIteminfo last applied; paging is bounded by the former. Opening runs from OnEnable
 * through BecomeReady, and input is ignored until that sets _reset. ScrollToNextItem starts a
 * movement, and CenterItem ends it and names the entry the page methods work on.
 */
#include "story/gq_gallery_manager.h"

#include <algorithm>

#include "core/files/localized_text_loader.h"
#include "core/files/text_split.h"
#include "core/game_manager.h"
#include "platform/input/input.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "story/house/gq_gallery_item.h"
#include "story/office.h"
#include "story/story.h"

namespace sl {

namespace {
constexpr std::string_view kLoadError = "gq_GalleryManager::LoadItemInfo>+++++++ Error! +++++++";

void SetShown(const Ref<Button>& button, bool shown) {
    if (Button* live = button.Get()) live->Object().SetActive(shown);
}

std::string WithoutLineBreaks(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != '\r' && c != '\n') out += c;
    return out;
}

void Select(SceneObject* object) {
    if (EventSystem* events = EventSystem::Current()) events->SetSelected(object);
}

SceneObject* Selected() {
    const EventSystem* events = EventSystem::Current();
    return events ? events->Selected() : nullptr;
}
}  // namespace

void gq_GalleryManager::Describe(TypeInfo<gq_GalleryManager>& type) {
    type.Field("m_Items", &gq_GalleryManager::m_Items)
        .Field("FullWindowRoot", &gq_GalleryManager::FullWindowRoot)
        .Field("m_FullIcon", &gq_GalleryManager::m_FullIcon)
        .Field("m_TextName", &gq_GalleryManager::m_TextName)
        .Field("m_FullInfoText", &gq_GalleryManager::m_FullInfoText)
        .Field("FullButtonClose", &gq_GalleryManager::FullButtonClose)
        .Field("FullButtonNext", &gq_GalleryManager::FullButtonNext)
        .Field("FullButtonPrev", &gq_GalleryManager::FullButtonPrev)
        .Field("ItemTemplate", &gq_GalleryManager::ItemTemplate)
        .Field("GalleryPanel", &gq_GalleryManager::GalleryPanel)
        .Field("scrollRect", &gq_GalleryManager::scrollRect)
        .Field("srollBar", &gq_GalleryManager::srollBar)
        .Field("scrollVelocity", &gq_GalleryManager::scrollVelocity)
        .Field("scrollInitialValue", &gq_GalleryManager::scrollInitialValue)
        .Property("PlotId", &gq_GalleryManager::PlotId, &gq_GalleryManager::SetPlotId)
        .Field("Unknown", &gq_GalleryManager::Unknown)
        .Operation("Initialize", &gq_GalleryManager::Initialize)
        .Operation("RefreshIteminfo", &gq_GalleryManager::RefreshIteminfo)
        .Operation("ClosetFullWindow", &gq_GalleryManager::ClosetFullWindow)
        .Operation("NextPageForCurrItem", &gq_GalleryManager::NextPageForCurrItem)
        .Operation("PrevPageForCurrItem", &gq_GalleryManager::PrevPageForCurrItem)
        .Operation("ScrollToNextItem", &gq_GalleryManager::ScrollToNextItem)
        .Operation("StopScroll", &gq_GalleryManager::StopScroll);
}

void gq_GalleryManager::OnWake() {
    // Widgets without a manager find it by this name.
    Object().SetName(std::string(QorvName));
}

void gq_GalleryManager::Initialize() {
    LocalizedTextLoader::Request request{std::string(kFile),
                                         true,
                                         {},
                                         std::string(kLoadError),
                                         [self = Ref<gq_GalleryManager>(this)](const std::string& text) {
                                             if (gq_GalleryManager* live = self.Get()) live->Apply(text);
                                         }};
    LocalizedTextLoader::Start(std::move(request));
}

// Entries are separated by #, a name from its pages by a colon, and pages by |. "A:x|y#B:z" gives
// A the pages x and y and B the page z, and needs exactly two records. Text after a second colon
// in an entry is not used.
void gq_GalleryManager::Apply(const std::string& text) {
    const std::vector<std::string_view> entries = SplitText(text, '#');
    // Checked before anything is cleared, so a file that does not match leaves the former pages
    // and widgets in place.
    if (entries.size() != m_Items.size()) return;
    _galleryItemIntros.clear();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::vector<std::string_view> parts = SplitText(entries[i], ':');
        // A malformed entry ends the parse; the entries after it keep no pages.
        if (parts.size() < 2 || parts[0].empty() || parts[1].empty()) break;
        std::vector<std::string>& pages = _galleryItemIntros.emplace_back();
        for (std::string_view page : SplitText(parts[1], '|')) pages.emplace_back(page);
        m_Items[i].m_ItemName = std::string(parts[0]);
        // Needs the page list added just above, and picks the page of the applied plot, which is 0
        // until a refresh changes it.
        SetItemInfo(int(i));
    }
    BuildWidgets();
}

void gq_GalleryManager::BuildWidgets() {
    SceneObject* panel = GalleryPanel.Get();
    if (!panel) return;
    Engine& engine = Engine::Current();
    while (panel->ChildCount() > 0) {
        SceneObject& old = panel->Child(panel->ChildCount() - 1);
        engine.Destroy(old);
        // Detaching lowers the child count at once, so the loop ends and the new children count
        // from 0 even if Destroy takes effect later.
        old.SetParent(nullptr, false);
    }
    const SceneObject* original = ItemTemplate.Get();
    if (!original) return;
    for (const gq_QorvInfo& item : m_Items) {
        // A copy is made for each record, with or without the widget component, because children
        // are matched to records by position.
        SceneObject& copy = engine.Instantiate(*original, panel);
        if (gq_GalleryItem* widget = copy.GetComponent<gq_GalleryItem>())
            widget->GetInfo(item.m_ItemName, item.m_ItemIcon, item.m_ItemInfo, item.m_onClick);
    }
    // New widgets show the names and pictures of the file; the next opening applies the lock.
    widgetsFresh_ = true;
}

gq_GalleryItem* gq_GalleryManager::Widget(int id) const {
    const SceneObject* panel = GalleryPanel.Get();
    if (!panel || id < 0 || std::size_t(id) >= panel->ChildCount()) return nullptr;
    return panel->Child(std::size_t(id)).GetComponent<gq_GalleryItem>();
}

void gq_GalleryManager::SetItemInfo(int id) {
    if (id < 0 || std::size_t(id) >= m_Items.size() || std::size_t(id) >= _galleryItemIntros.size()) return;
    const std::vector<std::string>& pages = _galleryItemIntros[std::size_t(id)];
    // An entry short of pages keeps its former text: with three pages the valid numbers are 0 to
    // 2, so plot 3 leaves m_ItemInfo alone.
    if (_plotId >= 0 && std::size_t(_plotId) < pages.size())
        m_Items[std::size_t(id)].m_ItemInfo = pages[_plotId];
}

void gq_GalleryManager::SetPageButtons(bool prev, bool next) {
    SetShown(FullButtonPrev, prev);
    SetShown(FullButtonNext, next);
}

void gq_GalleryManager::RefreshIteminfo() {
    if (PlotId() == _plotId && !widgetsFresh_) return;
    widgetsFresh_ = false;
    _plotId = PlotId();
    // The list has just moved to the current plot's page, so there is no later page to turn to.
    SetPageButtons(_plotId != 0, false);
    for (std::size_t i = 0; i < m_Items.size(); ++i) {
        SetItemInfo(int(i));
        gq_GalleryItem* widget = Widget(int(i));
        if (!widget) continue;
        const gq_QorvInfo& item = m_Items[i];
        widget->PageId = _plotId;
        // The lock is read from the page text itself: an entry whose page is exactly the
        // placeholder shows no name and gets the Unknown picture.
        const bool locked = item.m_ItemInfo == kLockedPage;
        if (Text* name = widget->m_Text.Get()) name->SetText(locked ? "" : item.m_ItemName);
        widget->SetPicture(locked ? Unknown : item.m_ItemIcon);
        widget->m_InfoItem = item.m_ItemInfo;
    }
}

void gq_GalleryManager::OnEnable() {
    _scrollToNextItem = false;
    _reset = false;
    _currItem = nullptr;
    _currItemId = 0;
    RefreshIteminfo();
    _prevSelected = Selected();
    Select(nullptr);
    _mainUICanvas = Engine::Current().FindWithTag(kMainUITag);
    if (SceneObject* main = _mainUICanvas.Get()) main->SetActive(false);
    // Without both scroll parts _reset stays false, and the board takes no input while it is open.
    if (!scrollRect || !srollBar) return;
    Routine settle = BecomeReady(Ref<gq_GalleryManager>(this), ++openings_);
    if (GameManager* game = GameManager::Instance()) {
        game->Start(std::move(settle));
    } else {
        Start(std::move(settle));
    }
}

// Static and given a Ref, so it can run on the game manager and outlast the board. The number ties
// it to one opening: on a new board, open, close and reopen within the delay count 1, 2 and 3, so
// the first routine finds 3 instead of its 1 and stops, and only the last one settles the board.
Routine gq_GalleryManager::BecomeReady(Ref<gq_GalleryManager> self, int opening) {
    co_await Seconds(kReadyDelay);
    gq_GalleryManager* board = self.Get();
    if (!board || board->openings_ != opening || !board->IsActiveAndEnabled()) co_return;
    if (ScrollBar* bar = board->srollBar.Get()) bar->SetValue(board->scrollInitialValue);
    if (ScrollRect* view = board->scrollRect.Get()) view->Rebuild();
    if (const SceneObject* panel = board->GalleryPanel.Get()) {
        // Starts at 1 because entry 0 is the one _currItemId names on opening; the others are told
        // that they are not centred.
        for (std::size_t i = 1; i < panel->ChildCount(); ++i)
            if (gq_GalleryItem* widget = panel->Child(i).GetComponent<gq_GalleryItem>())
                widget->CenterEvent(false);
    }
    board->_reset = true;
}

void gq_GalleryManager::OnDisable() {
    ++openings_;
    _scrollToNextItem = false;
    _reset = false;
    if (gq_GalleryItem* widget = _currItem.Get()) {
        widget->OnCenter = false;
        widget->CenterEvent(false);
    }
    _currItem = nullptr;
    _currItemId = 0;
    if (SceneObject* main = _mainUICanvas.Get()) main->SetActive(true);
    Select(_prevSelected.Get());
}

void gq_GalleryManager::OnStep() {
    const SceneObject* window = FullWindowRoot.Get();
    if (!_reset || !window) return;
    // An open window uses the axis to turn pages. Otherwise it moves the list, but while a scroll
    // is running all input is ignored, Cancel included, until StopScroll clears the flag.
    if (window->ActiveSelf()) {
        PageByInput();
    } else if (!_scrollToNextItem) {
        ScrollByInput();
    }
}

void gq_GalleryManager::PageByInput() {
    if (PlotId() <= 0) return;
    // Held, the axis turns a page every frame.
    const float axis = Input::GetAxis(kPageAxis);
    if (axis > kPageAxisThreshold) {
        NextPageForCurrItem();
    } else if (axis < -kPageAxisThreshold) {
        PrevPageForCurrItem();
    }
}

void gq_GalleryManager::ScrollByInput() {
    if (Input::GetButtonDown(kCancelButton)) {
        // With the hub present Cancel has no effect here; without it the story hides the board.
        if (!Office::Instance())
            if (Story* story = Story::Instance()) story->HideBoard();
        return;
    }
    const float axis = Input::GetAxis(kPageAxis);
    // With five records this is 4, and entry 4 cannot scroll further right. With none it is -1,
    // and neither direction passes its test.
    const int last = int(m_Items.size()) - 1;
    if (axis > kScrollAxisThreshold && _currItemId < last) {
        ScrollToNextItem(ScrollDir::SD_Right);
    } else if (axis < -kScrollAxisThreshold && _currItemId > 0) {
        ScrollToNextItem(ScrollDir::SD_Left);
    }
}

void gq_GalleryManager::ScrollToNextItem(ScrollDir dir) {
    ScrollRect* view = scrollRect.Get();
    if (!view || !srollBar || _scrollToNextItem) return;
    // Reaching an entry on the right means pushing the content left, hence the negated velocity.
    // Nothing here stops the movement: the flag blocks further steps until CenterItem calls
    // StopScroll.
    view->SetVelocity(dir == ScrollDir::SD_Left ? scrollVelocity : -scrollVelocity);
    _scrollToNextItem = true;
}

void gq_GalleryManager::StopScroll() {
    if (ScrollRect* view = scrollRect.Get()) view->StopMovement();
    _scrollToNextItem = false;
}

void gq_GalleryManager::CenterItem(gq_GalleryItem& widget) {
    _currItem = &widget;
    // The sibling index serves as the entry number because BuildWidgets adds the children in
    // record order.
    _currItemId = int(widget.Object().SiblingIndex());
    StopScroll();
}

void gq_GalleryManager::FullWindow(bool show, const std::string& name, const std::string& info,
                                   const std::string& icon, UiEvent<> event) {
    if (!_reset) return;
    if (UiImage* picture = m_FullIcon.Get()) picture->Sprite = icon;
    if (Text* page = m_FullInfoText.Get()) page->SetText(info);
    if (Text* title = m_TextName.Get()) title->SetText(WithoutLineBreaks(name));
    // Next is offered only when the plot has been set anew since the last refresh: applied plot 2
    // with PlotId() 3 shows both buttons, while 2 with 2 shows only the back one.
    SetPageButtons(_plotId != 0, _plotId != 0 && _plotId != PlotId());
    // The window opens on the applied plot's page, so paging counts from there.
    if (gq_GalleryItem* widget = _currItem.Get(); widget && show) widget->PageId = _plotId;
    if (SceneObject* window = FullWindowRoot.Get()) window->SetActive(show);
    if (show) event.Invoke();
    Button* close = FullButtonClose.Get();
    if (!close) return;
    if (show) {
        // Remembered before the close button takes the selection, so that closing the window can
        // give it back.
        _prevSelectedGo = Selected();
        close->Select();
    } else {
        Select(_prevSelectedGo.Get());
    }
}

void gq_GalleryManager::ShowCurrentPage() {
    gq_GalleryItem* widget = _currItem.Get();
    if (!widget) return;
    // An entry short of pages keeps the text shown.
    if (_currItemId >= 0 && std::size_t(_currItemId) < _galleryItemIntros.size()) {
        const std::vector<std::string>& pages = _galleryItemIntros[std::size_t(_currItemId)];
        if (widget->PageId >= 0 && std::size_t(widget->PageId) < pages.size())
            if (Text* page = m_FullInfoText.Get()) page->SetText(pages[std::size_t(widget->PageId)]);
    }
    // At plot 3, page 0 offers only next, page 1 offers both and page 3 only back.
    SetPageButtons(widget->PageId > 0, widget->PageId < PlotId());
}

void gq_GalleryManager::NextPageForCurrItem() {
    gq_GalleryItem* widget = _currItem.Get();
    // The limit is the plot number, not the number of pages. Beyond an entry's last page the text
    // stays, and only PageId and the buttons change.
    if (!widget || widget->PageId >= PlotId()) return;
    ++widget->PageId;
    ShowCurrentPage();
}

void gq_GalleryManager::PrevPageForCurrItem() {
    gq_GalleryItem* widget = _currItem.Get();
    if (!widget || widget->PageId <= 0) return;
    --widget->PageId;
    ShowCurrentPage();
}

}  // namespace sl
