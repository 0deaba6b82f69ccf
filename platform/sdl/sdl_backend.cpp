#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <sys/stat.h>

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/internal/font_face.h"
#include "platform/internal/power.h"
#include "platform/internal/timefmt.h"
#include "platform/power.h"
#include "platform/internal/quit_request.h"
#include "platform/internal/profile.h"
#include "platform/internal/sound_sdl.h"
#include "platform/timefmt.h"
#include "platform/window.h"

namespace {

// Room left for the window manager's title bar and frame when fitting the scale.
const int kDecorationAllowance = 48;

struct SdlState {
    SDL_Window *window = nullptr;
    SDL_Renderer *renderer = nullptr;
    SDL_Texture *texture = nullptr;
    SDL_Cursor *arrow = nullptr;
    SDL_Cursor *wait = nullptr;
    int width = 0;   // screen (texture) size in device pixels
    int height = 0;
    int scale = 1;   // the whole factor the window was sized for
    bool stylusDown = false;
    POINT stylus = {0, 0};  // where the stylus last was (device pixels)
    bool frameDirty = false;  // the texture holds pixels not shown yet
} sdl;

std::atomic<bool> ready{false};
// The window system took the window away (destroyed by the window manager or another client,
// or the display connection killed): the program ends as the close button makes it.
std::atomic<bool> windowGone{false};
std::atomic<bool> displayLost{false};
bool quitAsked = false;
unsigned long windowId = 0;  // the X window, 0 on other video drivers
Display *xDisplay = nullptr;
std::atomic<Uint32> wakeEvent{0};
std::atomic<bool> wakePending{false};

// The desktop's work area of the window's display (frame allowance off its height); false when
// the display does not say.
bool WorkArea(SDL_Rect *area) {
    int display = sdl.window ? SDL_GetWindowDisplayIndex(sdl.window) : 0;
    if (display < 0) display = 0;
    if (SDL_GetDisplayUsableBounds(display, area) != 0) return false;
    area->h -= kDecorationAllowance;
    return true;
}

// The largest whole factor at which the screen fits the work area in both orientations, so a
// rotation never has to shrink or push the window off the desktop.
int FitScale() {
    SDL_Rect area = {0, 0, 0, 0};
    WorkArea(&area);
    const int upright = PlatformSdlScaleFor(sdl.width, sdl.height, area.w, area.h);
    const int turned = PlatformSdlScaleFor(sdl.height, sdl.width, area.w, area.h);
    return upright < turned ? upright : turned;
}

// Where the screen is drawn in an area of the window's size (window or output pixels).
PlatformSdlView ViewIn(int areaWidth, int areaHeight) {
    return PlatformSdlViewFor(areaWidth, areaHeight, sdl.width, sdl.height);
}

PlatformSdlView WindowView() {
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl.window, &w, &h);
    return ViewIn(w, h);
}

// The screen at its whole factor, centred; the rest of the window black.
void Redraw() {
    sdl.frameDirty = false;
    if (!sdl.renderer || !sdl.texture || windowGone) return;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(sdl.renderer, &w, &h) != 0) SDL_GetWindowSize(sdl.window, &w, &h);
    const PlatformSdlView view = ViewIn(w, h);
    const SDL_Rect target = {view.x, view.y, sdl.width * view.scale, sdl.height * view.scale};
    SDL_RenderClear(sdl.renderer);
    SDL_RenderCopy(sdl.renderer, sdl.texture, nullptr, &target);
    SDL_RenderPresent(sdl.renderer);
}

bool MakeTexture(int width, int height) {
    if (sdl.texture) SDL_DestroyTexture(sdl.texture);
    // ARGB8888 is 0xAARRGGBB in a native 32-bit word: the frame buffer's 0x00RRGGBB as it is.
    sdl.texture = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_ARGB8888,
                                    SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!sdl.texture) return false;
    SDL_SetTextureBlendMode(sdl.texture, SDL_BLENDMODE_NONE);
    sdl.width = width;
    sdl.height = height;
    return true;
}

// Where the window is now. SDL's own idea can be stale after another client moved it, and SDL
// puts the window back there when its size limits change.
void RefreshPosition() {
    if (xDisplay == nullptr || windowId == 0 || windowGone) return;
    int x = 0, y = 0;
    ::Window child;
    if (!XTranslateCoordinates(xDisplay, windowId, DefaultRootWindow(xDisplay), 0, 0, &x, &y, &child)) return;
    int sx = 0, sy = 0;
    SDL_GetWindowPosition(sdl.window, &sx, &sy);
    if (sx != x || sy != y) SDL_SetWindowPosition(sdl.window, x, y);
}

// Moves the window back inside the work area where it would pass an edge (its frame counted).
void KeepOnScreen(int width, int height) {
    SDL_Rect area;
    if (!WorkArea(&area)) return;
    area.h += kDecorationAllowance;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(sdl.window, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    int x = 0, y = 0;
    SDL_GetWindowPosition(sdl.window, &x, &y);
    const int nx = PlatformSdlKeepInside(x, width, left, right, area.x, area.w);
    const int ny = PlatformSdlKeepInside(y, height, top, bottom, area.y, area.h);
    if (nx != x || ny != y) SDL_SetWindowPosition(sdl.window, nx, ny);
}

// The screen changed size (a rotation): new texture; the window keeps its factor (never more
// than fits) and stays on the desktop. A maximised or full-screen window keeps its size.
void Resize(int width, int height) {
    const int drawn = WindowView().scale;
    if (!MakeTexture(width, height)) {
        std::fprintf(stderr, "satrova: cannot make a %dx%d screen texture: %s\n", width, height,
                     SDL_GetError());
        return;
    }
    if (SDL_GetWindowFlags(sdl.window) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP))
        return;
    const int fit = FitScale();
    sdl.scale = drawn < fit ? drawn : fit;
    if (sdl.scale < 1) sdl.scale = 1;
    RefreshPosition();
    SDL_SetWindowMinimumSize(sdl.window, width, height);
    SDL_SetWindowSize(sdl.window, width * sdl.scale, height * sdl.scale);
    KeepOnScreen(width * sdl.scale, height * sdl.scale);
}

// X errors about our window once it is gone are expected (the drawing and the shutdown still
// name it); Xlib's default would end the process there and lose the session's settings.
int OnXError(Display *, XErrorEvent *error) {
    if (error->error_code == BadWindow || error->error_code == BadDrawable) {
        if (windowId != 0 && error->resourceid == windowId) windowGone = true;
        return 0;
    }
    std::fprintf(stderr, "satrova: X error %d (request %d.%d)\n", error->error_code, error->request_code,
                 error->minor_code);
    return 0;
}

// The display connection broke (the client was killed by xkill or the server went away):
// Xlib's own end would run exit() beside running threads. Later X calls fail quietly, and the
// program shuts down as for the close button.
void Wake();

void OnXConnectionLost(Display *, void *) {
    displayLost = true;
    windowGone = true;
    Wake();  // SDL would otherwise wait on for events that cannot come
}

// Xlib's default for a broken connection exits on its own before the handler above is asked.
int OnXIOError(Display *display) {
    OnXConnectionLost(display, nullptr);
    return 0;
}

void WatchTheXWindow() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(sdl.window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    windowId = info.info.x11.window;
    xDisplay = info.info.x11.display;
    XSetErrorHandler(OnXError);
    XSetIOErrorHandler(OnXIOError);
    XSetIOErrorExitHandler(info.info.x11.display, OnXConnectionLost, nullptr);
    // DestroyNotify comes only as a window-system event.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void ApplyScreenSaver(bool inhibit) {
    if (!ready) return;
    if (inhibit) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

bool OpenWindow() {
    // The desktop may blank the screen unless the program holds the backlight (SDL would
    // otherwise keep it awake for as long as the window is open).
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    // Ours before SDL_Init, which then leaves SIGTERM and SIGINT alone.
    PlatformWatchQuitSignals();
    // A 2D frame needs no GPU: the software renderer spares the GL stack (and its threads).
    // Hints, so SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION in the environment still win.
    if (!PlatformProfile().accelerated) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr,
                     "satrova: cannot open a display: %s\n"
                     "Start Satrova in a desktop session (DISPLAY or WAYLAND_DISPLAY set), or under "
                     "Xvfb.\n",
                     SDL_GetError());
        PlatformStopWatchingQuitSignals();
        return false;
    }
    sdl.width = PlatformScreenWidth();
    sdl.height = PlatformScreenHeight();
    sdl.scale = FitScale();
    windowGone = false;
    displayLost = false;
    quitAsked = false;
    windowId = 0;
    xDisplay = nullptr;
    sdl.window = SDL_CreateWindow("Satrova", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  sdl.width * sdl.scale, sdl.height * sdl.scale,
                                  SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!sdl.window) {
        std::fprintf(stderr, "satrova: cannot open a window: %s\n", SDL_GetError());
        SDL_Quit();
        PlatformStopWatchingQuitSignals();
        return false;
    }
    sdl.renderer = SDL_CreateRenderer(sdl.window, -1, 0);
    if (!sdl.renderer || !MakeTexture(sdl.width, sdl.height)) {
        std::fprintf(stderr, "satrova: cannot draw into the window: %s\n", SDL_GetError());
        if (sdl.renderer) SDL_DestroyRenderer(sdl.renderer);
        SDL_DestroyWindow(sdl.window);
        sdl = SdlState();
        SDL_Quit();
        PlatformStopWatchingQuitSignals();
        return false;
    }
    SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
    SDL_SetWindowMinimumSize(sdl.window, sdl.width, sdl.height);
    WatchTheXWindow();
    wakeEvent = SDL_RegisterEvents(1);
    SDL_StartTextInput();
    PlatformSetTimeLocale(nullptr);
    PlatformSdlSoundInstall();
    ready = true;
    SDL_EnableScreenSaver();
    ApplyScreenSaver(PlatformBacklightHeld());
    Redraw();
    return true;
}

// With no session bus named, SDL_Init has libdbus autolaunch one: it forks while the font
// warm-up runs, and a child that meets a lock held at the fork never reaches exec, so SDL_Init
// waits on it for ever. An address that fails at once keeps SDL off the bus; a desktop's bus
// (named, or $XDG_RUNTIME_DIR/bus) is still used. Set before any thread of ours reads the
// environment.
void KeepOffAnAutolaunchedBus() {
    const char *named = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (named != nullptr && named[0] != '\0') return;
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st;
    if (runtime != nullptr && runtime[0] == '/' &&
        stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode))
        return;
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null/no-session-bus", 1);
}

// Fonts get ready while the display and the window open.
bool Init() {
    KeepOffAnAutolaunchedBus();
    FontStartWarmUp();
    const bool ok = OpenWindow();
    if (!ok) FontFinishWarmUp();
    return ok;
}

void Shutdown() {
    FontFinishWarmUp();
    if (!ready) return;
    ready = false;
    PlatformSdlSoundShutdown();
    if (windowGone) {
        // Freeing a window that is gone (or a dead connection) only brings X errors, reported by
        // the time SDL has put Xlib's exiting handler back; the process ends next.
        sdl = SdlState();
        PlatformStopWatchingQuitSignals();
        return;
    }
    if (sdl.arrow) SDL_FreeCursor(sdl.arrow);
    if (sdl.wait) SDL_FreeCursor(sdl.wait);
    if (sdl.texture) SDL_DestroyTexture(sdl.texture);
    if (sdl.renderer) SDL_DestroyRenderer(sdl.renderer);
    if (sdl.window) SDL_DestroyWindow(sdl.window);
    sdl = SdlState();
    SDL_Quit();
    PlatformStopWatchingQuitSignals();
}

void Present(const uint32_t *pixels, int width, int height, RECT dirty) {
    if (!ready) return;
    if (width != sdl.width || height != sdl.height) {
        Resize(width, height);
        dirty = {0, 0, width, height};
    }
    if (!sdl.texture) return;
    if (dirty.left < 0) dirty.left = 0;
    if (dirty.top < 0) dirty.top = 0;
    if (dirty.right > width) dirty.right = width;
    if (dirty.bottom > height) dirty.bottom = height;
    if (dirty.right <= dirty.left || dirty.bottom <= dirty.top) return;
    SDL_Rect area = {dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top};
    SDL_UpdateTexture(sdl.texture, &area, pixels + static_cast<size_t>(dirty.top) * width + dirty.left,
                      width * static_cast<int>(sizeof(uint32_t)));
    // Shown when the program next waits, so a burst of paints costs one frame.
    sdl.frameDirty = true;
}

// Window pixels to device pixels; a stylus dragged off the screen's picture stays on its edge.
// False when the point lies outside the picture (on the black around it).
bool StylusPoint(int windowX, int windowY, int &x, int &y) {
    const PlatformSdlView view = WindowView();
    const int dx = windowX - view.x, dy = windowY - view.y;
    const bool inside = dx >= 0 && dy >= 0 && dx < sdl.width * view.scale && dy < sdl.height * view.scale;
    x = dx < 0 ? 0 : dx / view.scale;
    y = dy < 0 ? 0 : dy / view.scale;
    if (x >= sdl.width) x = sdl.width - 1;
    if (y >= sdl.height) y = sdl.height - 1;
    sdl.stylus = {x, y};
    return inside;
}

// One notch of the wheel is 120, up (away from the user) positive.
void HandleWheel(const SDL_MouseWheelEvent &wheel) {
    int notches = wheel.y;
    if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
    if (notches == 0 || wheel.which == SDL_TOUCH_MOUSEID) return;
    int wx = 0, wy = 0;
    SDL_GetMouseState(&wx, &wy);
    const POINT saved = sdl.stylus;
    int x, y;
    const bool inside = StylusPoint(wx, wy, x, y);
    sdl.stylus = saved;
    if (inside) PlatformInjectWheel(x, y, notches * 120);
}

// A button released while another window had the pointer never reaches us: lift the stylus
// where it was, so the program does not see it held forever.
void LiftStylus() {
    if (!sdl.stylusDown) return;
    sdl.stylusDown = false;
    PlatformInjectStylusUp(sdl.stylus.x, sdl.stylus.y);
}

void HandleKey(const SDL_KeyboardEvent &key) {
    bool down = key.type == SDL_KEYDOWN;
    if (key.keysym.sym == SDLK_F5) {
        if (down && !key.repeat) PlatformRotateScreen();
        return;
    }
    unsigned vk = PlatformSdlKeyToVk(key.keysym.sym, key.keysym.mod);
    if (vk) PlatformInjectKey(vk, down);
}

// Typed characters that are no keypad key (letters, punctuation) reach the program as WM_CHAR;
// the keypad keys make theirs through TranslateMessage.
void HandleText(const char *utf8) {
    const unsigned char *p = reinterpret_cast<const unsigned char *>(utf8);
    while (*p) {
        uint32_t c = *p;
        int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0) {
            ++p;
            continue;
        }
        if (extra > 0) c &= 0x3F >> extra;
        ++p;
        bool valid = true;
        for (int i = 0; i < extra; ++i, ++p) {
            if ((*p & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            c = (c << 6) | (*p & 0x3F);
        }
        if (!valid) continue;
        bool keypad = (c >= '0' && c <= '9') || c == ' ' || c == '*';
        if (!keypad && c >= 0x20) PlatformInjectChar(static_cast<wchar_t>(c));
    }
}

void HandleEvent(const SDL_Event &e) {
    switch (e.type) {
    case SDL_QUIT:
        // The window's close button (or the session ending it).
        PlatformRequestQuit(1);
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            sdl.frameDirty = true;
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            LiftStylus();
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        HandleKey(e.key);
        break;
    case SDL_TEXTINPUT:
        HandleText(e.text.text);
        break;
    case SDL_MOUSEWHEEL:
        HandleWheel(e.wheel);
        break;
    case SDL_SYSWMEVENT:
        if (e.syswm.msg != nullptr && e.syswm.msg->subsystem == SDL_SYSWM_X11) {
            const XEvent &x = e.syswm.msg->msg.x11.event;
            if (x.type == DestroyNotify && windowId != 0 && x.xdestroywindow.window == windowId) windowGone = true;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && !sdl.stylusDown) {
            int x, y;
            if (!StylusPoint(e.button.x, e.button.y, x, y)) break;
            sdl.stylusDown = true;
            PlatformInjectStylusDown(x, y);
        }
        break;
    case SDL_MOUSEMOTION:
        if (sdl.stylusDown) {
            int x, y;
            StylusPoint(e.motion.x, e.motion.y, x, y);
            PlatformInjectStylusMove(x, y);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && sdl.stylusDown) {
            int x, y;
            StylusPoint(e.button.x, e.button.y, x, y);
            sdl.stylusDown = false;
            PlatformInjectStylusUp(x, y);
        }
        break;
    default:
        if (e.type == wakeEvent.load()) wakePending = false;
        break;
    }
}

// A window taken away ends the program as its close button does: the options are saved.
void AskToQuitWhenTheWindowIsGone() {
    if (!windowGone || quitAsked) return;
    quitAsked = true;
    std::fprintf(stderr, "satrova: the window was %s; ending as Exit does\n",
                 displayLost ? "cut off from the display" : "closed by the window system");
    PlatformRequestQuit(1);
}

void WaitEvents(DWORD timeoutMs) {
    if (!ready) return;
    AskToQuitWhenTheWindowIsGone();
    if (sdl.frameDirty) Redraw();
    SDL_Event e;
    int got;
    if (displayLost && (timeoutMs == INFINITE || timeoutMs > 100)) timeoutMs = 100;
    if (timeoutMs == INFINITE) got = SDL_WaitEvent(&e);
    else got = SDL_WaitEventTimeout(&e, timeoutMs > INT_MAX ? INT_MAX : static_cast<int>(timeoutMs));
    if (!got) return;
    HandleEvent(e);
    while (SDL_PollEvent(&e)) HandleEvent(e);
    AskToQuitWhenTheWindowIsGone();
    // An expose with nothing else to do would otherwise wait for the next event.
    if (sdl.frameDirty) Redraw();
}

void Wake() {
    if (!ready || wakePending.exchange(true)) return;
    SDL_Event e = {};
    e.type = wakeEvent.load();
    if (SDL_PushEvent(&e) <= 0) wakePending = false;
}

// Made on first use: finding them in the cursor theme costs a start-up over a millisecond, and
// only a long task (a search, reading a large file) asks for one.
void SetCursorHook(PlatformCursor cursor) {
    if (!ready) return;
    const bool wait = cursor == PLATFORM_CURSOR_WAIT;
    SDL_Cursor *&c = wait ? sdl.wait : sdl.arrow;
    if (!c) c = SDL_CreateSystemCursor(wait ? SDL_SYSTEM_CURSOR_WAIT : SDL_SYSTEM_CURSOR_ARROW);
    if (c) SDL_SetCursor(c);
}

void RaiseWindow(bool restore) {
    if (!ready) return;
    if (restore) SDL_RestoreWindow(sdl.window);
    SDL_RaiseWindow(sdl.window);
}

const PlatformBackend kSdl = {
    "sdl",
    false,  // the monotonic clock
    Init,
    Shutdown,
    Present,
    WaitEvents,
    Wake,
    nullptr,  // idle: only the virtual clock has one
    SetCursorHook,
    ApplyScreenSaver,
    RaiseWindow,
};

}  // namespace

const PlatformBackend *PlatformSdlBackend() { return &kSdl; }

PlatformSdlView PlatformSdlViewFor(int areaWidth, int areaHeight, int width, int height) {
    PlatformSdlView view;
    view.scale = PlatformSdlScaleFor(width, height, areaWidth, areaHeight);
    view.x = (areaWidth - width * view.scale) / 2;
    view.y = (areaHeight - height * view.scale) / 2;
    return view;
}

int PlatformSdlKeepInside(int position, int size, int frameBefore, int frameAfter, int areaStart, int areaSize) {
    if (position + size + frameAfter > areaStart + areaSize) position = areaStart + areaSize - size - frameAfter;
    if (position - frameBefore < areaStart) position = areaStart + frameBefore;
    return position;
}

int PlatformSdlScaleFor(int width, int height, int deskWidth, int deskHeight) {
    if (width <= 0 || height <= 0) return 1;
    int scale = deskWidth / width < deskHeight / height ? deskWidth / width : deskHeight / height;
    return scale < 1 ? 1 : scale;
}

unsigned PlatformSdlKeyToVk(int sdlKey, unsigned modifiers) {
    if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9) {
        // Shift+8 is '*' on most layouts: the handheld's '*' key, which acts as F8.
        if (sdlKey == SDLK_8 && (modifiers & KMOD_SHIFT)) return VK_F8;
        return 0x30 + static_cast<unsigned>(sdlKey - SDLK_0);
    }
    if (sdlKey >= SDLK_KP_1 && sdlKey <= SDLK_KP_9) return 0x31 + static_cast<unsigned>(sdlKey - SDLK_KP_1);
    switch (sdlKey) {
    case SDLK_KP_0: return 0x30;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_F1: return VK_TSOFT1;
    case SDLK_F2: return VK_TSOFT2;
    case SDLK_F8:
    case SDLK_ASTERISK:
    case SDLK_KP_MULTIPLY: return VK_F8;
    default: return 0;
    }
}
