/*
 * Holds one shared record of screen facts and wishes. Game code reads sizes and files requests,
 * while the setters and TakePendingResolution let the platform side report real values and collect
 * what was asked.
 */
#include "platform/scene/screen.h"

#include <algorithm>

#include "platform/scene/run_wide.h"

namespace sl {
namespace {

struct ScreenState {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    float dpi = Screen::kDefaultDpi;
    std::vector<Resolution> modes{{Screen::kDefaultWidth, Screen::kDefaultHeight, 0}};
    std::optional<ResolutionRequest> pending;
    SleepTimeout sleep = SleepTimeout::SystemSetting;
};

RunWide<ScreenState> gScreen;

}  // namespace

int Screen::Width() {
    return gScreen->width;
}
int Screen::Height() {
    return gScreen->height;
}
float Screen::Dpi() {
    return gScreen->dpi;
}
const std::vector<Resolution>& Screen::Resolutions() {
    return gScreen->modes;
}

// Only files the request: Width and Height stay as they are until SetSize is called. A second
// request replaces an uncollected first.
void Screen::SetResolution(int width, int height, bool fullScreen) {
    gScreen->pending = ResolutionRequest{width, height, fullScreen};
}

const std::optional<ResolutionRequest>& Screen::PendingResolution() {
    return gScreen->pending;
}

void Screen::SetSleepTimeout(SleepTimeout timeout) {
    gScreen->sleep = timeout;
}

SleepTimeout Screen::GetSleepTimeout() {
    return gScreen->sleep;
}

void Screen::SetSize(int width, int height) {
    // Negative sizes become 0, so readers must still expect zero.
    gScreen->width = std::max(0, width);
    gScreen->height = std::max(0, height);
}

void Screen::SetDpi(float dpi) {
    gScreen->dpi = dpi;
}

void Screen::SetResolutions(std::vector<Resolution> modes) {
    gScreen->modes = std::move(modes);
}

std::optional<ResolutionRequest> Screen::TakePendingResolution() {
    // Copied before the reset, so each request is handed out once.
    std::optional<ResolutionRequest> request = gScreen->pending;
    gScreen->pending.reset();
    return request;
}

}  // namespace sl
