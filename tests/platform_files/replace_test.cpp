// PlatformReplaceFileContent and the side file it writes: the name rule, the file replaced in one
// step, and what refuses it.
#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/internal/files_fault.h"
#include "platform/kernel.h"
#include "tests/support/profile_sandbox.h"

namespace {

// Binary mode keeps the bytes as they are on disk. A missing file also reads as "", so a test that
// expects empty content needs Names as well to show that the file exists.
std::string Read(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Directory iteration has no fixed order, so the names are sorted. The order goes by byte value,
// with capitals before small letters.
std::vector<std::string> Names(const std::filesystem::path &folder) {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Only the part after the last backslash changes: "options" keeps "opt" and gains ".new". A name
// already ending in ".new", in either case, takes ".tmp", since the side file must differ from its
// target. With four characters or fewer nothing would be left before the ending, so the first
// character becomes "~", or "_" if it already is "~". An empty last part is refused.
TEST(SideFileName, TheLastFourCharactersBecomeNewAndTheNameNeverGrows) {
    struct Case {
        const wchar_t *name;
        const wchar_t *side;  // nullptr: FALSE
    } cases[] = {
        {L"\\My Documents\\My GPS\\Referent Points\\Ref Pt_harbour.rpt",
         L"\\My Documents\\My GPS\\Referent Points\\Ref Pt_harbour.new"},
        {L"\\Application Data\\Satrova\\options", L"\\Application Data\\Satrova\\opt.new"},
        {L"\\a\\notes.new", L"\\a\\notes.tmp"},
        {L"\\a\\NOTES.NEW", L"\\a\\NOTES.tmp"},
        {L"\\a\\Z\u00fcrich", L"\\a\\Z\u00fc.new"},
        {L"\\a\\abcde", L"\\a\\a.new"},
        {L"\\a\\abcd", L"\\a\\~bcd"},
        {L"\\a\\~b", L"\\a\\_b"},
        {L"x", L"~"},
        {L"\\a\\", nullptr},
        {L"", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "name " << testing::PrintToString(std::wstring(c.name)));
        wchar_t side[MAX_PATH];
        // With the X fill, a result written without its terminator runs on into X's and fails the
        // comparison.
        std::wmemset(side, L'X', MAX_PATH);
        const BOOL made = PlatformSideFileName(c.name, side, MAX_PATH);
        EXPECT_EQ(made != 0, c.side != nullptr);
        if (c.side == nullptr) continue;
        EXPECT_EQ(std::wstring(side), c.side);
        EXPECT_LE(std::wcslen(side), std::wcslen(c.name));
    }
    // A buffer that cannot hold it.
    wchar_t small[9];
    // This side name has 9 characters and needs 10 with its terminator. The next one has 8 and
    // fills the buffer exactly.
    EXPECT_FALSE(PlatformSideFileName(L"\\a\\bc.rpt", small, 9));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_TRUE(PlatformSideFileName(L"\\a\\b.rpt", small, 9));
    EXPECT_EQ(std::wstring(small), L"\\a\\b.new");
}

// The host folder docs/a is the device folder \My Documents\a. Faults are cleared in TearDown,
// which runs even when an ASSERT ends a test early, so none reaches the next test.
class Replace : public testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(box.File("docs/a")); }
    void TearDown() override { PlatformClearStorageFaults(); }
    ProfileSandbox box;
};

TEST_F(Replace, WritesTheWholeFileInOneStepAndLeavesNothingBeside) {
    const wchar_t *name = L"\\My Documents\\a\\points.rpt";
    ASSERT_TRUE(PlatformReplaceFileContent(name, "first", 5)) << "a missing file is made";
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_EQ(Read(box.File("docs/a/points.rpt")), "first");
    ASSERT_TRUE(PlatformReplaceFileContent(name, "second, longer", 14));
    EXPECT_EQ(Read(box.File("docs/a/points.rpt")), "second, longer");
    ASSERT_TRUE(PlatformReplaceFileContent(name, "", 0));
    EXPECT_EQ(Read(box.File("docs/a/points.rpt")), "");
    // This also proves that the zero-length write left an empty file rather than none.
    EXPECT_EQ(Names(box.File("docs/a")), std::vector<std::string>{"points.rpt"});

    // A stale side file from a save that was cut short is written over.
    std::ofstream(box.File("docs/a/points.new")) << "stale";
    ASSERT_TRUE(PlatformReplaceFileContent(name, "third", 5));
    EXPECT_EQ(Read(box.File("docs/a/points.rpt")), "third");
    EXPECT_EQ(Names(box.File("docs/a")), std::vector<std::string>{"points.rpt"});
}

// The side name counts characters, not bytes, so a cut never splits one.
TEST_F(Replace, TheSideFileOfAHostNameCutsWholeCharacters) {
    // The call now fails after writing the side file and leaves it in place, so its name and
    // content can be inspected.
    PlatformSetStopBeforeRename(true);
    EXPECT_FALSE(PlatformReplaceFileContent(L"\\My Documents\\a\\Ref Pt_Z\u00fcrich", "x", 1));
    EXPECT_EQ(GetLastError(), ERROR_GEN_FAILURE);
    // The last four characters take two bytes each in UTF-8. Cutting four bytes would leave two of
    // them standing, while cutting four characters leaves "ab".
    EXPECT_FALSE(PlatformReplaceFileContent(L"\\My Documents\\a\\ab\u00e9\u00e8\u00ea\u00eb", "y", 1));
    EXPECT_EQ(Names(box.File("docs/a")), (std::vector<std::string>{"Ref Pt_Z\u00fc.new", "ab.new"}));
    EXPECT_EQ(Read(box.File("docs/a/ab.new")), "y");
}

// Each case sets up one obstacle, attempts the replacement, then removes the obstacle. All cases
// share the file holding "kept", so a leftover from one would distort the next.
TEST_F(Replace, WhatRefusesItLeavesTheFileAsItWasAndNoSideFile) {
    const wchar_t *name = L"\\My Documents\\a\\points.rpt";
    const std::filesystem::path file = box.File("docs/a/points.rpt");
    ASSERT_TRUE(PlatformReplaceFileContent(name, "kept", 4));

    struct Case {
        const char *what;
        DWORD error;
    } cases[] = {
        {"held open without delete sharing", ERROR_SHARING_VIOLATION},
        {"a read-only folder", ERROR_ACCESS_DENIED},
        {"a folder where the side file goes", ERROR_ACCESS_DENIED},
        {"full storage", ERROR_DISK_FULL},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        HANDLE held = INVALID_HANDLE_VALUE;
        const std::string what = c.what;
        // Reading and writing stay shared; only FILE_SHARE_DELETE is withheld, and that alone must
        // block the replacement.
        if (what == "held open without delete sharing")
            held = CreateFileW(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (what == "a read-only folder") PlatformSetReadOnlyFolder(box.File("docs/a"));
        if (what == "a folder where the side file goes") std::filesystem::create_directory(box.File("docs/a/points.new"));
        if (what == "full storage") PlatformSetDiskSpace(3);

        EXPECT_FALSE(PlatformReplaceFileContent(name, "replaced", 8));
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_EQ(Read(file), "kept");
        const std::vector<std::string> names = Names(box.File("docs/a"));
        if (what == "a folder where the side file goes") {
            EXPECT_EQ(names, (std::vector<std::string>{"points.new", "points.rpt"}));
            // The blocking folder belongs to the test and must survive the call. It is removed
            // here so that the full storage case can reach its own error.
            std::filesystem::remove(box.File("docs/a/points.new"));
        } else {
            EXPECT_EQ(names, std::vector<std::string>{"points.rpt"});
        }
        // A handle left open would make the following cases fail with a sharing violation instead
        // of their own error.
        if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
        PlatformClearStorageFaults();
    }
    // A folder at the name itself, and a device folder.
    std::filesystem::create_directory(box.File("docs/a/dir"));
    EXPECT_FALSE(PlatformReplaceFileContent(L"\\My Documents\\a\\dir", "x", 1));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(PlatformReplaceFileContent(L"\\My Documents", "x", 1));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // A missing file is created, but a missing parent folder is not.
    EXPECT_FALSE(PlatformReplaceFileContent(L"\\My Documents\\missing\\x.rpt", "x", 1));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

}  // namespace
