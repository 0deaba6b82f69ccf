// CreateFileW and the byte-stream calls: creation modes, sharing, positions, error codes.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/internal/paths.h"
#include "tests/support/profile_sandbox.h"

namespace {

// Runs the Win32 file calls on real files in a ProfileSandbox and checks both sides: the handle,
// count and GetLastError the caller gets, and the host file as box sees it. A device path such as
// \My Documents\log.txt and the sandbox name docs/log.txt mean the same file. Several tests walk a
// table of cases; a row that opens a file must close it again, or its sharing mode would decide
// the outcome of the next row.
HANDLE Open(const wchar_t *name, DWORD access, DWORD share, DWORD creation) {
    return CreateFileW(name, access, share, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::string ReadAll(HANDLE file) {
    std::string text;
    // Deliberately small, so that longer texts take several reads and the file position has to
    // carry on between them: the 11 bytes of "old content" come as 7, then 4, then 0.
    char buffer[7];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
    return text;
}

// Writes at the handle's current position and treats a short write as a failure.
void WriteText(HANDLE file, const std::string &text) {
    DWORD done = 0;
    ASSERT_TRUE(WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &done, nullptr));
    ASSERT_EQ(done, text.size());
}

const wchar_t kFile[] = L"\\My Documents\\My GPS\\options.bin";

TEST(CreateFile, CreationModesOnMissingAndExistingFiles) {
    ProfileSandbox box;
    std::filesystem::create_directories(box.File("docs/My GPS"));
    struct Case {
        DWORD creation;
        bool exists;          // before the call
        bool opens;
        DWORD error;          // GetLastError after the call
        const char *content;  // file content afterwards
    };
    // CREATE_ALWAYS and OPEN_ALWAYS on an existing file succeed and still leave
    // ERROR_ALREADY_EXISTS, which is how a caller tells the two outcomes apart. The error is
    // therefore checked for rows that open as well.
    const Case cases[] = {
        {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {OPEN_EXISTING, true, true, ERROR_SUCCESS, "old content"},
        {CREATE_NEW, false, true, ERROR_SUCCESS, ""},
        {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old content"},
        {CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
        {OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old content"},
        {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
        {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(testing::Message() << "case " << i);
        // Removing the file first gives each row the same start, whatever the row before left
        // behind.
        std::filesystem::remove(box.File("docs/My GPS/options.bin"));
        if (c.exists) box.Write("docs/My GPS/options.bin", "old content");
        // A stale value no call here should leave: rows expecting ERROR_SUCCESS pass only if a
        // successful open resets the last error.
        SetLastError(999);
        HANDLE file = Open(kFile, GENERIC_READ | GENERIC_WRITE, 0, c.creation);
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens);
        EXPECT_EQ(GetLastError(), c.error);
        if (file != INVALID_HANDLE_VALUE) {
            EXPECT_EQ(ReadAll(file), c.content);
            EXPECT_TRUE(CloseHandle(file));
        }
        // A null content means that the file must not exist afterwards, so a refused open may not
        // leave an empty file behind.
        if (c.content != nullptr) {
            EXPECT_EQ(box.Read("docs/My GPS/options.bin"), c.content);
        } else {
            EXPECT_FALSE(box.Exists("docs/My GPS/options.bin"));
        }
    }
}

TEST(CreateFile, ErrorCodesForMissingPathsFoldersAndAccess) {
    ProfileSandbox box;
    box.Write("docs/plain.txt", "x");
    std::filesystem::create_directories(box.File("docs/My GPS"));
    struct Case {
        const wchar_t *name;
        DWORD access;
        DWORD creation;
        DWORD error;
    };
    // A missing last part gives ERROR_FILE_NOT_FOUND. A folder on the way that is missing, or is
    // really a file, gives ERROR_PATH_NOT_FOUND, even for modes that create files. Opening a
    // folder itself is ERROR_ACCESS_DENIED, and 99 is none of the five creation modes.
    const Case cases[] = {
        {L"\\My Documents\\missing.txt", GENERIC_READ, OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
        {L"\\My Documents\\No Folder\\a.txt", GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
        {L"\\My Documents\\No Folder\\a.txt", GENERIC_WRITE, CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
        {L"\\My Documents\\plain.txt\\a.txt", GENERIC_WRITE, CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
        {L"\\My Documents\\My GPS", GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},
        {L"\\My Documents", GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},
        {L"\\", GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},
        {L"\\Storage Card\\My Documents\\My GPS\\NMEA0183\\a.log", GENERIC_WRITE, OPEN_ALWAYS, ERROR_PATH_NOT_FOUND},
        {L"\\My Documents\\plain.txt", GENERIC_READ, 99, ERROR_INVALID_PARAMETER},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << PlatformDeviceToHostPath(c.name));
        EXPECT_EQ(Open(c.name, c.access, 0, c.creation), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

TEST(CreateFile, ReadOnlyFileRefusesWriters) {
    ProfileSandbox box;
    box.Write("docs/ro.txt", "keep");
    std::filesystem::permissions(box.File("docs/ro.txt"), std::filesystem::perms(0444));
    EXPECT_EQ(GetFileAttributesW(L"\\My Documents\\ro.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    // Root passes over permission bits, so the opens have to run without privileges. The result
    // says which step went wrong: 1 the writer got in, 2 the error code was wrong, 3 the reader
    // was refused.
    const int result = RunAsUnprivileged([] {
        if (Open(L"\\My Documents\\ro.txt", GENERIC_WRITE, 0, OPEN_EXISTING) != INVALID_HANDLE_VALUE) return 1;
        if (GetLastError() != ERROR_ACCESS_DENIED) return 2;
        if (Open(L"\\My Documents\\ro.txt", GENERIC_READ, 0, OPEN_EXISTING) == INVALID_HANDLE_VALUE) return 3;
        return 0;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(box.Read("docs/ro.txt"), "keep");
}

TEST(CreateFile, ShareModes) {
    ProfileSandbox box;
    box.Write("docs/log.txt", "abc");
    const wchar_t *name = L"\\My Documents\\log.txt";
    struct Case {
        DWORD firstAccess, firstShare, secondAccess, secondShare;
        bool secondOpens;
    };
    const DWORD R = GENERIC_READ, W = GENERIC_WRITE, SR = FILE_SHARE_READ, SW = FILE_SHARE_WRITE;
    // Both directions must fit: the second access must be in the first share, and the first access
    // in the second share. In {R, SR | SW, W, SW} writing is allowed by the first, but its own
    // reading is missing from SW, so the open fails. In {W, SR, R, SW} both fit.
    const Case cases[] = {
        {R, 0, R, 0, false},            // not shared: nothing else opens it
        {R, 0, R, SR | SW, false},
        {W, 0, R, SR | SW, false},
        {R, SR, R, SR, true},           // readers sharing with readers
        {R, SR, W, SR, false},          // the first does not share writing
        {R, SR | SW, W, SW, false},     // the second does not share reading, which the first does
        {R, SR | SW, W, SR, true},
        {R, SR | SW, W, SR | SW, true},
        {W, SR, R, SW, true},
        {W, SR, R, SR, false},          // the second must share writing with the writer
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(testing::Message() << "case " << i);
        HANDLE first = Open(name, c.firstAccess, c.firstShare, OPEN_EXISTING);
        ASSERT_NE(first, INVALID_HANDLE_VALUE);
        HANDLE second = Open(name, c.secondAccess, c.secondShare, OPEN_EXISTING);
        EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.secondOpens);
        if (second != INVALID_HANDLE_VALUE) {
            CloseHandle(second);
        } else {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        }
        CloseHandle(first);
    }

    // A file held open unshared cannot be replaced or deleted; once closed it can.
    HANDLE held = Open(name, R, 0, OPEN_EXISTING);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // The sharing check has to come before the truncation that CREATE_ALWAYS implies.
    EXPECT_EQ(Open(name, W, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(box.Read("docs/log.txt"), "abc");  // the refused CREATE_ALWAYS truncated nothing
    EXPECT_FALSE(DeleteFileW(name));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    CloseHandle(held);
    HANDLE again = Open(name, W, 0, CREATE_ALWAYS);
    ASSERT_NE(again, INVALID_HANDLE_VALUE);
    CloseHandle(again);
    EXPECT_TRUE(DeleteFileW(name));
    EXPECT_FALSE(box.Exists("docs/log.txt"));
}

TEST(CreateFile, ReadWriteAppendAndAccessChecks) {
    ProfileSandbox box;
    std::filesystem::create_directories(box.File("docs/My GPS/NMEA0183"));
    const wchar_t *name = L"\\My Documents\\My GPS\\NMEA0183\\20070119153045_NMEA0183.log";
    // Two batches appended as the reader does: open-or-create, move to the end, write, close.
    for (const char *batch : {"$GPRMC,1*00\r\n", "$GPGGA,2*00\r\n"}) {
        HANDLE file = Open(name, GENERIC_WRITE, 0, OPEN_ALWAYS);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        // OPEN_ALWAYS leaves the position at the start, so without this seek the second batch
        // would overwrite the first.
        EXPECT_NE(SetFilePointer(file, 0, nullptr, FILE_END), INVALID_SET_FILE_POINTER);
        WriteText(file, batch);
        // A writer may not read.
        char byte;
        // The value 7 shows that the refused read itself sets the count to zero.
        DWORD got = 7;
        EXPECT_FALSE(ReadFile(file, &byte, 1, &got, nullptr));
        EXPECT_EQ(got, 0u);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        EXPECT_TRUE(FlushFileBuffers(file));
        EXPECT_TRUE(CloseHandle(file));
    }
    EXPECT_EQ(box.Read("docs/My GPS/NMEA0183/20070119153045_NMEA0183.log"), "$GPRMC,1*00\r\n$GPGGA,2*00\r\n");

    HANDLE reader = Open(name, GENERIC_READ, 0, OPEN_EXISTING);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    DWORD done = 9;
    EXPECT_FALSE(WriteFile(reader, "x", 1, &done, nullptr));
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    char buffer[64];
    ASSERT_TRUE(ReadFile(reader, buffer, sizeof buffer, &done, nullptr));
    // Two lines of 13 bytes each; the buffer of 64 asks for more than there is, and a short read
    // is still a success.
    EXPECT_EQ(done, 26u);
    ASSERT_TRUE(ReadFile(reader, buffer, sizeof buffer, &done, nullptr));
    EXPECT_EQ(done, 0u);  // end of file: success with nothing read
    CloseHandle(reader);

    // Handles that are no files.
    EXPECT_FALSE(ReadFile(INVALID_HANDLE_VALUE, buffer, 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // A null handle and INVALID_HANDLE_VALUE are both refused with the same code.
    EXPECT_FALSE(WriteFile(nullptr, buffer, 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GetFileSize(INVALID_HANDLE_VALUE, nullptr), INVALID_FILE_SIZE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(CreateFile, FilePointerAndSizeBeyondFourGigabytes) {
    ProfileSandbox box;
    HANDLE file = Open(L"\\My Documents\\big.bin", GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    WriteText(file, "0123456789");
    EXPECT_EQ(SetFilePointer(file, 4, nullptr, FILE_BEGIN), 4u);
    EXPECT_EQ(SetFilePointer(file, 2, nullptr, FILE_CURRENT), 6u);
    // The file has 10 bytes: 4 from the start, 4 + 2 = 6, then 10 - 3 = 7. Each digit equals its
    // own offset, so reading '7' confirms the position and moves it to 8.
    EXPECT_EQ(SetFilePointer(file, -3, nullptr, FILE_END), 7u);
    char c = 0;
    DWORD got = 0;
    ASSERT_TRUE(ReadFile(file, &c, 1, &got, nullptr));
    EXPECT_EQ(c, '7');
    // Before the start: refused, position kept.
    EXPECT_EQ(SetFilePointer(file, -20, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
    EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 8u);

    // A sparse file of 5 GiB + 3 bytes: the 64-bit position and size split into two words.
    LONG high = 1;
    // The high word counts units of 4 GiB: 1 there and 0x40000000, which is 1 GiB, below make 5
    // GiB. The same variable carries the upper half of the new position back.
    EXPECT_EQ(SetFilePointer(file, 0x40000000, &high, FILE_BEGIN), 0x40000000u);
    EXPECT_EQ(high, 1);
    WriteText(file, "end");
    DWORD sizeHigh = 0;
    EXPECT_EQ(GetFileSize(file, &sizeHigh), 0x40000003u);
    EXPECT_EQ(sizeHigh, 1u);
    high = -1;  // -1 back from the current position, as a 64-bit distance
    // Both words are -1 and together form the 64-bit value -1. From 5 GiB + 3 this gives 5 GiB +
    // 2, so high changes from -1 to 1.
    EXPECT_EQ(SetFilePointer(file, -1, &high, FILE_CURRENT), 0x40000002u);
    EXPECT_EQ(high, 1);
    // Cuts the file at the current position, which drops the last byte written and leaves
    // 0x40000002 in the low word.
    EXPECT_TRUE(SetEndOfFile(file));
    EXPECT_EQ(GetFileSize(file, &sizeHigh), 0x40000002u);
    CloseHandle(file);
    EXPECT_TRUE(DeleteFileW(L"\\My Documents\\big.bin"));
}

TEST(CreateFile, ComPortNamesGoToTheSerialLayer) {
    ProfileSandbox box;
    // No port is configured in the sandbox: the serial layer answers, not the file system.
    box.Write("root/COM3:", "not a port");
    // A file of that name lies in the root folder, so this open would succeed if the name reached
    // the file system.
    EXPECT_EQ(Open(L"COM3:", GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_NE(GetLastError(), 0u);
    // Without the colon it is an ordinary file name below the root.
    HANDLE file = Open(L"\\COM3:", GENERIC_READ, 0, OPEN_EXISTING);
    // The leading backslash makes the difference: with it the name is a path, colon included, and
    // the file is found.
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(ReadAll(file), "not a port");
    CloseHandle(file);
}

TEST(CreateFile, SpecialFolderMadeOnFirstNeed) {
    ProfileSandbox box;
    // The host folder is taken away first. The attribute query must still report a directory, and
    // making a subfolder in it must work without the caller creating the parent.
    std::filesystem::remove_all(box.File("data"));
    EXPECT_EQ(GetFileAttributesW(L"\\Application Data"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_TRUE(CreateDirectoryW(L"\\Application Data\\Satrova", nullptr));
    EXPECT_TRUE(std::filesystem::is_directory(box.File("data/Satrova")));
    HANDLE file = Open(L"\\Application Data\\Satrova\\options", GENERIC_WRITE, 0, CREATE_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    // Checked on the host side, so the folder is known to be real and not just reported by the
    // calls.
    EXPECT_TRUE(box.Exists("data/Satrova/options"));
}

}  // namespace
