// Running out of memory anywhere ends through the program's one memory failure: the memory set
// aside at start is given back so the message can be shown, the settings are saved once they
// were loaded, and the process ends with exit code 1, never an abort.
//
// This test program's heap can be made to run out: from then on every operator new fails as
// malloc would with nothing left, until a block is freed.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "shell/fatal_exit.h"
#include "shell/options_file.h"
#include "shell/point_list.h"
#include "shell/settings.h"
#include "mapview/poi_records.h"
#include "mapview/track_point.h"
#include "shell/text_copy.h"
#include "platform/internal/profile.h"
#include "platform/win.h"

namespace {
std::atomic<bool> heapExhausted{false};
}

void *operator new(std::size_t size) {
    for (;;) {
        if (!heapExhausted.load()) {
            if (void *p = std::malloc(size ? size : 1)) return p;
        }
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        handler();
    }
}
void *operator new[](std::size_t size) { return operator new(size); }
void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
    try {
        return operator new(size);
    } catch (...) {
        return nullptr;
    }
}
void *operator new[](std::size_t size, const std::nothrow_t &t) noexcept { return operator new(size, t); }
// Every form of delete frees through one routine (calling operator delete from delete[] reads to
// the compiler as a mismatched pair).
static void ReleaseBlock(void *p) noexcept {
    if (p != nullptr) heapExhausted = false;
    std::free(p);
}
void operator delete(void *p) noexcept { ReleaseBlock(p); }
void operator delete[](void *p) noexcept { ReleaseBlock(p); }
void operator delete(void *p, std::size_t) noexcept { ReleaseBlock(p); }
void operator delete[](void *p, std::size_t) noexcept { ReleaseBlock(p); }

namespace {

// The box as the user would see it; it needs memory of its own, as the drawn box does.
int AllocatingHook(HWND owner, const wchar_t *text, const wchar_t *caption, UINT type) {
    const std::wstring shown(text);
    std::fprintf(stderr, "msgbox owner=%s caption=\"%ls\" icon=%s text=\"%ls\"\n", owner == nullptr ? "none" : "window",
                 caption, PlatformMessageBoxIconName(type), shown.c_str());
    return IDOK;
}

const char kNoMemory[] =
    "msgbox owner=none caption=\"Satrova\" icon=error text=\"Critical Error: 0x08200c01\n"
    "The program will now exit\\.\"";

// The device's application data in a folder of this build, the same in the death test's child
// (which runs this test again from its start) as here.
class MemoryFailure : public testing::Test {
protected:
    void SetUp() override {
        const testing::TestInfo *test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("memory-failure-") + test->test_suite_name() + "-" + test->name();
        for (char &c : name)
            if (c == '/') c = '-';
        root_ = std::filesystem::path(SATROVA_BINARY_DIR) / "Testing" / name;
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "appdata" / "Satrova");
        DeviceProfile &p = PlatformMutableProfile();
        p.root = root_.string();
        p.appdata = (root_ / "appdata").string();
        p.documents = root_.string();
        p.storageCard.clear();
        p.runtime = (root_ / "run").string();
        CopyText(optionsFilePath, L"\\Application Data\\Satrova\\options");
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    std::vector<char> OptionsFile() {
        std::ifstream in(root_ / "appdata" / "Satrova" / "options", std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // In the child: the program as at run time, a setting changed, then the heap runs out.
    static void Exhaust(int optionsLoaded) {
        PlatformSetMessageBoxHook(AllocatingHook);
        PrepareForMemoryFailure();
        saveSettingsOnMemoryFailure = optionsLoaded;
        settings.speedAlarmLimit = 90;
        heapExhausted = true;
    }
    std::filesystem::path root_;
};

struct FailingAllocation {
    const char *what;
    void (*fail)();
};

const FailingAllocation kFailures[] = {
    {"ATrackListNode", [] {
         PointList<TrackPoint> list;
         Append(&list, TrackPoint{});
     }},
    {"APoiFileBlock", [] {
         PoiFile file;
         AppendPoiEntry(&file, PoiEntry{});
     }},
    {"AnyOtherAllocation", [] { std::vector<int> numbers(1000, 7); }},
};

void PrintTo(const FailingAllocation &f, std::ostream *out) { *out << f.what; }

class EveryAllocation : public MemoryFailure, public testing::WithParamInterface<FailingAllocation> {};

TEST_P(EveryAllocation, EndsWithTheCriticalErrorAndSavesTheSettings) {
    EXPECT_EXIT(
        {
            Exhaust(1);
            GetParam().fail();
            std::fprintf(stderr, "went on\n");
        },
        testing::ExitedWithCode(1), kNoMemory);
    ASSERT_EQ(OptionsFile().size(), static_cast<size_t>(OPTIONS_RECORD_SIZE));
    settings.speedAlarmLimit = 50;
    LoadOptions();
    EXPECT_EQ(settings.speedAlarmLimit, 90);
}

INSTANTIATE_TEST_SUITE_P(Failures, EveryAllocation, testing::ValuesIn(kFailures),
                         [](const testing::TestParamInfo<FailingAllocation> &info) { return std::string(info.param.what); });

TEST_F(MemoryFailure, BeforeTheOptionsAreLoadedNothingIsSaved) {
    EXPECT_EXIT(
        {
            Exhaust(0);
            PointList<TrackPoint> list;
            Append(&list, TrackPoint{});
        },
        testing::ExitedWithCode(1), kNoMemory);
    EXPECT_FALSE(std::filesystem::exists(root_ / "appdata" / "Satrova" / "options"));
}

TEST_F(MemoryFailure, RunningOutAgainWhileEndingStillEndsWithExitCode1) {
    // No reserve to give back: the message itself finds no memory.
    EXPECT_EXIT(
        {
            PlatformSetMessageBoxHook(AllocatingHook);
            std::set_new_handler([] { EndProgramOutOfMemory(); });
            heapExhausted = true;
            std::vector<int> numbers(1000, 7);
        },
        testing::ExitedWithCode(1), "^satrova: out of memory\n$");
}

}  // namespace
