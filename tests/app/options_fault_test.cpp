// The options file held by another program, on full storage or on a read-only folder, at start
// and at Exit: the program starts on its initial values or the file's, Exit still ends it with
// 0 and no message beyond its question, and the file on disk stays as it was.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/main_window.h"
#include "shell/settings.h"
#include "platform/files.h"
#include "platform/internal/files_fault.h"
#include "platform/win.h"
#include "tests/app/program_fixture.h"

namespace {

const wchar_t kOptionsPath[] = L"\\Application Data\\Satrova\\options";
const wchar_t kQuestion[] = L"Do you really want to exit the program?";

enum class Fault { LockedFromStart, LockedAtExit, FullAtExit, ReadOnlyAtExit };

struct FaultCase {
    const char *name;
    Fault fault;
};

class OptionsFileFault : public ProgramTest, public testing::WithParamInterface<FaultCase> {
protected:
    void TearDown() override {
        PlatformClearStorageFaults();
        if (lock_ != INVALID_HANDLE_VALUE) CloseHandle(lock_);
        ProgramTest::TearDown();
    }
    std::vector<unsigned char> ReadOptions() const {
        std::ifstream in(OptionsFile(), std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void Lock() {
        lock_ = CreateFileW(kOptionsPath, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(lock_, INVALID_HANDLE_VALUE);
    }
    HANDLE lock_ = INVALID_HANDLE_VALUE;
};

TEST_P(OptionsFileFault, ExitEndsTheProgramAndTheFileStaysAsItWas) {
    // The file a Nautical user with the alarm at 120 left behind.
    std::vector<unsigned char> stored(600, 0);
    auto put = [&](int offset, uint32_t value) {
        for (int i = 0; i < 4; ++i) stored[static_cast<size_t>(offset + i)] = static_cast<unsigned char>(value >> (8 * i));
    };
    for (int offset : {0, 4, 8, 12, 16}) put(offset, 1);
    put(32, 10000);
    put(36, 120);
    put(40, 1);
    put(44, 2);
    put(588, 1);
    std::filesystem::create_directories(std::filesystem::path(OptionsFile()).parent_path());
    std::ofstream(OptionsFile(), std::ios::binary).write(reinterpret_cast<const char *>(stored.data()), 600);

    const Fault fault = GetParam().fault;
    int unitsAtStart = -1;
    DWORD exitTicks = 0;
    const int code = RunProgram(
        {
            [&] {
                unitsAtStart = settings.unitSystem;
                ChooseMenu(L"Menu>Unit>Metric");
                if (fault == Fault::LockedAtExit) Lock();
                if (fault == Fault::FullAtExit) PlatformSetDiskSpace(300);
                if (fault == Fault::ReadOnlyAtExit) PlatformSetReadOnlyFolder(std::filesystem::path(OptionsFile()).parent_path().string());
                PlatformQueueMessageBoxAnswer(IDYES);
                exitTicks = GetTickCount();
                ChooseMenu(L"Menu>Exit");
                exitTicks = GetTickCount() - exitTicks;
            },
        },
        [&] {
            if (fault == Fault::LockedFromStart) Lock();
        });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(IsWindow(mainWindow));
    // A file that cannot be read at start leaves the initial values (Metric), one that can its own.
    EXPECT_EQ(unitsAtStart, fault == Fault::LockedFromStart ? 0 : 2);
    EXPECT_LE(exitTicks, 5u * 200u) << "the save's tries are bounded";
    ASSERT_EQ(PlatformRecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(PlatformRecordedMessageBoxes()[0].text, kQuestion);
    EXPECT_EQ(ReadOptions(), stored);
    EXPECT_FALSE(std::filesystem::exists(OptionsFile() + ".new"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(OptionsFile()).parent_path() / "opt.new"));
}

INSTANTIATE_TEST_SUITE_P(Faults, OptionsFileFault,
                         testing::Values(FaultCase{"LockedFromStart", Fault::LockedFromStart},
                                         FaultCase{"LockedAtExit", Fault::LockedAtExit},
                                         FaultCase{"FullAtExit", Fault::FullAtExit},
                                         FaultCase{"ReadOnlyAtExit", Fault::ReadOnlyAtExit}),
                         [](const testing::TestParamInfo<FaultCase> &info) { return std::string(info.param.name); });

}  // namespace
