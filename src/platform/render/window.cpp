/*
 * Opens the program's single SDL window with an OpenGL ES context and keeps `Screen` in step with
 * it. Open starts the video subsystem, creates window and context with or without multisampling,
 * and reads back what the driver granted. PumpEvents drains the SDL queue, then carries out what
 * was asked for through `Screen`: a pending resolution and the sleep timeout. Sizes flow the other
 * way, from SDL through ReportSize into `Screen`. gCurrent points at the open window without
 * owning it; the caller's unique_ptr does.
 */
#include "platform/render/window.h"

#include <SDL2/SDL.h>

#include <vector>

#include "platform/render/gl_api.h"
#include "platform/scene/screen.h"
#include "platform/storage/log.h"

namespace sl {
namespace {

constexpr int kGlMajor = 3;
constexpr int kGlMinor = 0;
constexpr int kMultisamples = 4;
constexpr int kDepthBits = 24;
constexpr int kStencilBits = 8;

Window* gCurrent = nullptr;

// SDL reads these attributes while it creates a window and its context, so they must be set before
// each attempt and do nothing for a window that already exists.
void SetContextAttributes(bool multisample) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kGlMajor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGlMinor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, kDepthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, kStencilBits);
    // Both values are written even when smoothing is off, because SDL keeps attributes between
    // calls and the retry would otherwise inherit the multisample request.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisample ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisample ? kMultisamples : 0);
}

std::vector<Resolution> DisplayModes(SDL_Window* window) {
    std::vector<Resolution> modes;
    int display = SDL_GetWindowDisplayIndex(window);
    // Failure gives an empty list; a negative mode count does the same, as the loop then never
    // runs.
    if (display < 0) return modes;
    int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(display, i, &mode) != 0) continue;
        Resolution r{mode.w, mode.h, mode.refresh_rate};
        // SDL can list one size and rate several times, for instance once per pixel format, so
        // repeats are dropped.
        if (std::find(modes.begin(), modes.end(), r) == modes.end()) modes.push_back(r);
    }
    // Smallest first, as the game's resolution search expects to walk from the largest back.
    std::sort(modes.begin(), modes.end(), [](const Resolution& a, const Resolution& b) {
        // Width decides and height breaks ties: 1280x720, 1280x1024, 1920x1080.
        return a.width != b.width ? a.width < b.width : a.height < b.height;
    });
    return modes;
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    if (gCurrent) {
        error = "a window is already open";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;

    // The constructor is private, so make_unique could not reach it.
    std::unique_ptr<Window> window(new Window());
    // Try with smoothing first; drivers without multisampled windows refuse the window or context.
    for (bool multisample : {options.multisample, false}) {
        SetContextAttributes(multisample);
        auto* sdlWindow = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                           SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
        if (!sdlWindow) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            // When multisampling was not asked for, both passes would be the same; stopping here
            // avoids repeating a failed attempt.
            if (!multisample) break;
            continue;
        }
        SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
        if (!context) {
            error = std::string("no OpenGL ES 3.0: ") + SDL_GetError();
            // The window's pixel format was fixed when it was created, so the retry needs a new
            // window as well as new attributes.
            SDL_DestroyWindow(sdlWindow);
            if (!multisample) break;
            continue;
        }
        window->window_ = sdlWindow;
        window->context_ = context;
        break;
    }
    if (!window->context_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // A failed multisampled attempt may have left its message here although the second one
    // succeeded.
    error.clear();
    // The swap interval and the GL calls below act on the current context, so this comes first.
    // Interval 0 asks for swaps that don't wait for the display's refresh.
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window->window_), window->context_);
    SDL_GL_SetSwapInterval(0);
    gl::ContextCreated();
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    // GL reports 0 samples for a plain window, stored as 1. FiltersEdges relies on that: a granted
    // 4 turns the edge filter off, while a fallback to 1 leaves it to smoothEdges.
    window->samples_ = samples > 1 ? samples : 1;
    window->smoothEdges_ = options.smoothEdges;
    window->fullScreen_ = options.fullScreen;
    log::Info("window {}x{} on {} ({}, {} samples{})", window->Width(), window->Height(),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)), SDL_GetCurrentVideoDriver(),
              window->samples_, window->FiltersEdges() ? ", edges filtered" : "");
    window->ReportScreen();
    gCurrent = window.get();
    return window;
}

Window::~Window() {
    if (gCurrent == this) gCurrent = nullptr;
    // Runs while the context still exists; the context in turn goes before the window it was made
    // for.
    gl::ContextDestroyed();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Window* Window::Current() {
    return gCurrent;
}

int Window::Width() const {
    int w = 0;
    int h = 0;
    // On a high-density display this differs from the window size: a 1280x720 window at scale 2
    // has a 2560x1440 drawable.
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    return w;
}

int Window::Height() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    return h;
}

void Window::ReportScreen() {
    Screen::SetResolutions(DisplayModes(static_cast<SDL_Window*>(window_)));
    ReportSize();
}

void Window::ReportSize() {
    Screen::SetSize(Width(), Height());
}

WindowEvents Window::PumpEvents() {
    WindowEvents events;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            events.quitRequested = true;
        } else if (event.type == SDL_WINDOWEVENT) {
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    ReportSize();
                    events.resized = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    // Later events in the same pump win: minimised and then restored ends as
                    // changed, with minimised false.
                    events.minimisedChanged = true;
                    events.minimised = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    events.minimisedChanged = true;
                    events.minimised = false;
                    break;
                default:
                    break;
            }
        }
        // The listener gets each polled event, quit and window ones included, after `Screen` has
        // the new size. The pointer is to a local that the next poll overwrites, so it must not be
        // kept.
        if (listener_) listener_(&event);
    }
    ApplyResolutionRequest();
    ApplySleepTimeout();
    return events;
}

void Window::ApplySleepTimeout() {
    const SleepTimeout wanted = Screen::GetSleepTimeout();
    // SDL is called only when the wanted setting differs from the one last applied.
    if (wanted == sleepApplied_) return;
    sleepApplied_ = wanted;
    if (wanted == SleepTimeout::NeverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void Window::ApplyResolutionRequest() {
    std::optional<ResolutionRequest> request = Screen::TakePendingResolution();
    if (!request) return;
    auto* sdlWindow = static_cast<SDL_Window*>(window_);
    // A windowed game keeps the player's window size: requests apply only in full screen.
    if (request->fullScreen && request->width > 0 && request->height > 0) {
        // The zeroed format and refresh rate leave those two open, so SDL matches on size.
        SDL_DisplayMode wanted{};
        wanted.w = request->width;
        wanted.h = request->height;
        SDL_DisplayMode closest;
        int display = SDL_GetWindowDisplayIndex(sdlWindow);
        if (display >= 0 && SDL_GetClosestDisplayMode(display, &wanted, &closest)) {
            SDL_SetWindowDisplayMode(sdlWindow, &closest);
        }
        SDL_SetWindowSize(sdlWindow, request->width, request->height);
    }
    // Comes after the display mode is set, since SDL_WINDOW_FULLSCREEN switches to that mode.
    SetFullScreen(request->fullScreen);
    // SetFullScreen returns early when the state is unchanged or the switch fails, so the size is
    // reported here in any case.
    ReportSize();
}

void Window::SetFullScreen(bool fullScreen) {
    if (fullScreen == fullScreen_) return;
    if (SDL_SetWindowFullscreen(static_cast<SDL_Window*>(window_), fullScreen ? SDL_WINDOW_FULLSCREEN : 0) !=
        0) {
        log::Warn("cannot switch full screen: {}", SDL_GetError());
        return;
    }
    // Updated only on success, so after a failure the same request is tried again instead of being
    // taken as done.
    fullScreen_ = fullScreen;
    ReportSize();
}

void Window::Present() {
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

}  // namespace sl
