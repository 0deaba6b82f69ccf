// Opening the file browser on a folder of 5,000 and of 20,000 map images: the dialog is made, the
// folder is read and listed in its order, and the browse is cancelled at once. The folder is the
// device's root, generated in a temp folder at the start of each benchmark.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "mapmodel/browser_text.h"
#include "mapmodel/file_browser.h"
#include "shell/screen_metrics.h"
#include "platform/internal/backend.h"
#include "platform/internal/profile.h"
#include "platform/win.h"
#include "resources/program_resources.h"

namespace {

const UINT kCancelBrowser = WM_APP + 77;

// The owner cancels the browser when its message comes through the browser's own loop.
LRESULT OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kCancelBrowser) {
        HWND focus = GetFocus();
        if (focus) SendMessageW(GetParent(focus), WM_COMMAND, IDCANCEL, 0);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

class BrowserScreen {
public:
    explicit BrowserScreen(int maps) {
        char pattern[] = "/tmp/satrova-bench-browser-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return;
        top_ = pattern;
        std::error_code ec;
        for (const char *folder : {"/root", "/docs", "/appdata", "/runtime"})
            std::filesystem::create_directories(top_ + folder, ec);
        // Folders and files in an order other than the list's, so the sort has work to do.
        for (int i = 0; i < maps; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "/root/%s%05d.%s", i % 3 ? "Map" : "chart", (i * 7919) % maps,
                          i % 4 ? "png" : "JPG");
            std::ofstream(top_ + name) << "x";
        }
        for (int i = 0; i < maps / 100; ++i) std::filesystem::create_directories(top_ + "/root/Area " + std::to_string(i), ec);
        DeviceProfile &profile = PlatformMutableProfile();
        profile.width = 240;
        profile.height = 320;
        profile.dpi = 96;
        profile.program = SATROVA_BINARY_DIR "/resources";
        profile.root = top_ + "/root";
        profile.documents = top_ + "/docs";
        profile.appdata = top_ + "/appdata";
        profile.runtime = top_ + "/runtime";
        PlatformSetBackend(nullptr);
        if (!PlatformStart()) return;
        RegisterProgramStrings();
        RegisterProgramMenus();
        WNDCLASSW wc{};
        wc.lpfnWndProc = OwnerProc;
        wc.lpszClassName = L"BenchBrowserOwner";
        wc.hInstance = GetModuleHandleW(nullptr);
        RegisterClassW(&wc);
        owner_ = CreateWindowExW(0, L"BenchBrowserOwner", L"Satrova", 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                 CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
        ShowWindow(owner_, SW_SHOW);
        screenMetrics.LayoutUnit = 15;
        browseMode = BROWSE_MAP_IMAGES;
        ok_ = owner_ != nullptr;
    }
    ~BrowserScreen() {
        if (owner_) DestroyWindow(owner_);
        PlatformStop();
        std::error_code ec;
        if (!top_.empty()) std::filesystem::remove_all(top_, ec);
    }
    bool ok() const { return ok_; }
    // One browse: the root is listed while the dialog is made; the loop's first message cancels.
    int Browse() {
        PostMessageW(owner_, kCancelBrowser, 0, 0);
        PostMessageW(owner_, WM_NULL, 0, 0);
        wchar_t full[MAX_PATH], name[MAX_PATH];
        return BrowseForFile(owner_, L"Open File", full, name);
    }

private:
    std::string top_;
    HWND owner_ = nullptr;
    bool ok_ = false;
};

void OpenFolderOf(benchmark::State &state, int maps) {
    BrowserScreen screen(maps);
    if (!screen.ok()) {
        state.SkipWithError("no screen for the browser");
        return;
    }
    for (auto _ : state) {
        if (screen.Browse() != 0) {
            state.SkipWithError("the browse did not end cancelled");
            return;
        }
    }
}

void BM_BrowserOpensFolderOf5000Maps(benchmark::State &state) { OpenFolderOf(state, 5000); }
void BM_BrowserOpensFolderOf20000Maps(benchmark::State &state) { OpenFolderOf(state, 20000); }

}  // namespace

BENCHMARK(BM_BrowserOpensFolderOf5000Maps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrowserOpensFolderOf20000Maps)->Unit(benchmark::kMillisecond);
