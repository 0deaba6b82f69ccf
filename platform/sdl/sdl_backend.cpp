#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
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
    int scale = 1;
    bool stylusDown = false;
    POINT stylus = {0, 0};  // where the stylus last was (device pixels)
    bool frameDirty = false;  // the texture holds pixels not shown yet
} sdl;

std::atomic<bool> ready{false};
std::atomic<Uint32> wakeEvent{0};
std::atomic<bool> wakePending{false};

void FitScale() {
    SDL_Rect usable;
    int deskW = 0, deskH = 0;
    int display = sdl.window ? SDL_GetWindowDisplayIndex(sdl.window) : 0;
    if (display < 0) display = 0;
    if (SDL_GetDisplayUsableBounds(display, &usable) == 0) {
        deskW = usable.w;
        deskH = usable.h - kDecorationAllowance;
    }
    sdl.scale = PlatformSdlScaleFor(sdl.width, sdl.height, deskW, deskH);
}

void Redraw() {
    sdl.frameDirty = false;
    if (!sdl.renderer || !sdl.texture) return;
    SDL_RenderClear(sdl.renderer);
    SDL_RenderCopy(sdl.renderer, sdl.texture, nullptr, nullptr);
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

// The screen changed size (a rotation): new texture, window refitted.
void Resize(int width, int height) {
    if (!MakeTexture(width, height)) {
        std::fprintf(stderr, "satrova: cannot make a %dx%d screen texture: %s\n", width, height,
                     SDL_GetError());
        return;
    }
    FitScale();
    SDL_SetWindowSize(sdl.window, width * sdl.scale, height * sdl.scale);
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
    FitScale();
    sdl.window = SDL_CreateWindow("Satrova", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  sdl.width * sdl.scale, sdl.height * sdl.scale, SDL_WINDOW_SHOWN);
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

// Window pixels to device pixels; a stylus dragged off the window stays on the screen's edge.
void StylusPoint(int windowX, int windowY, int &x, int &y) {
    x = windowX / sdl.scale;
    y = windowY / sdl.scale;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    if (x >= sdl.width) x = sdl.width - 1;
    if (y >= sdl.height) y = sdl.height - 1;
    sdl.stylus = {x, y};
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
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && !sdl.stylusDown) {
            int x, y;
            StylusPoint(e.button.x, e.button.y, x, y);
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

void WaitEvents(DWORD timeoutMs) {
    if (!ready) return;
    if (sdl.frameDirty) Redraw();
    SDL_Event e;
    int got;
    if (timeoutMs == INFINITE) got = SDL_WaitEvent(&e);
    else got = SDL_WaitEventTimeout(&e, timeoutMs > INT_MAX ? INT_MAX : static_cast<int>(timeoutMs));
    if (!got) return;
    HandleEvent(e);
    while (SDL_PollEvent(&e)) HandleEvent(e);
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
    case SDLK_F1: return VK_TSOFT1;
    case SDLK_F2: return VK_TSOFT2;
    case SDLK_F8:
    case SDLK_ASTERISK:
    case SDLK_KP_MULTIPLY: return VK_F8;
    default: return 0;
    }
}
