// The single-instance rule inside one process: another holder of the mutex whose window never
// appears (it is still starting, or died on the way) delays this start by five tries of 500 ms,
// then this one starts anyway; a mutex that is free again on a later try is taken.
#include "app/main_window.h"
#include "platform/win.h"
#include "tests/app/program_fixture.h"

namespace {

class SingleInstanceTest : public ProgramTest {};

TEST_F(SingleInstanceTest, AMutexWithoutAWindowDelaysTheStartFiveTries) {
    HANDLE other = CreateMutexW(nullptr, FALSE, L"Corvanta_Satrova");
    ASSERT_NE(other, nullptr);
    DWORD startedAt = 0;
    bool windowThere = false;
    int code = RunProgram({
        [&] {
            startedAt = GetTickCount();
            windowThere = IsWindow(mainWindow);
        },
    });
    EXPECT_EQ(code, kStillRunning);
    EXPECT_TRUE(windowThere);
    EXPECT_EQ(startedAt, 5u * 500u);
    CloseHandle(other);
}

HANDLE heldByOther = nullptr;

DWORD ReleaseLater(void *) {
    Sleep(1900);
    CloseHandle(heldByOther);
    heldByOther = nullptr;
    return 0;
}

TEST_F(SingleInstanceTest, AMutexFreedMeanwhileIsTakenOnTheNextTry) {
    HANDLE releaser = nullptr;
    DWORD startedAt = 0;
    DWORD seenBySomeoneElse = 0;
    int code = RunProgram(
        {
            [&] {
                startedAt = GetTickCount();
                HANDLE probe = CreateMutexW(nullptr, FALSE, L"Corvanta_Satrova");
                seenBySomeoneElse = GetLastError();
                CloseHandle(probe);
            },
        },
        [&] {
            heldByOther = CreateMutexW(nullptr, FALSE, L"Corvanta_Satrova");
            releaser = CreateThread(nullptr, 0, ReleaseLater, nullptr, 0, nullptr);
        });
    EXPECT_EQ(code, kStillRunning);
    ASSERT_NE(releaser, nullptr);
    EXPECT_EQ(WaitForSingleObject(releaser, 0), WAIT_OBJECT_0);
    CloseHandle(releaser);
    EXPECT_EQ(heldByOther, nullptr);
    // Tries at 0, 500, 1000, 1500 find it held; the one at 2000 takes it.
    EXPECT_EQ(startedAt, 2000u);
    EXPECT_EQ(seenBySomeoneElse, static_cast<DWORD>(ERROR_ALREADY_EXISTS));
}

}  // namespace
