// Attributes, folders, enumeration, the program file name and the special folders.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/files.h"
#include "tests/support/profile_sandbox.h"

namespace {

// Calls the Win32 file functions with device paths and compares the results and error codes with a
// sandbox of host folders. There docs stands for \My Documents, program for \Program
// Files\Satrova, data for \Application Data, root for the top level, and card for \Storage Card
// once InsertCard has been called. Tests build host files first, then look at them through the
// device paths, or the other way round. List serves the enumeration tests: it marks folders with a
// trailing backslash and keeps the order found, so comparing its result checks sorting too.
std::vector<std::wstring> List(const wchar_t *pattern, DWORD *error = nullptr) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(pattern, &data);
    if (find == INVALID_HANDLE_VALUE) {
        if (error != nullptr) *error = GetLastError();
        return names;
    }
    do {
        std::wstring name = data.cFileName;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) name += L"\\";
        names.push_back(name);
    } while (FindNextFileW(find, &data));
    // FindNextFileW returns false both at the end and on failure, so the code is checked here,
    // before FindClose can change it.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(find));
    if (error != nullptr) *error = 0;
    return names;
}

TEST(Folders, AttributesAndTheirErrorCodes) {
    ProfileSandbox box;
    box.Write("docs/My GPS/Track Log/a.log", "1");
    struct Case {
        const wchar_t *name;
        DWORD attributes;
        DWORD error;
    };
    // A missing last name gives ERROR_FILE_NOT_FOUND; a missing folder before it, or a file used
    // as one, gives ERROR_PATH_NOT_FOUND. So Track Log\b.log and NMEA0183\b.log differ, and
    // without a card \Storage Card itself is the missing name, while the folder below it lacks its
    // path.
    const Case cases[] = {
        {L"\\My Documents\\My GPS", FILE_ATTRIBUTE_DIRECTORY, 0},
        {L"\\My Documents\\My GPS\\Track Log\\a.log", FILE_ATTRIBUTE_NORMAL, 0},
        {L"\\My Documents\\My GPS\\Track Log\\b.log", INVALID_FILE_ATTRIBUTES, ERROR_FILE_NOT_FOUND},
        {L"\\My Documents\\My GPS\\NMEA0183\\b.log", INVALID_FILE_ATTRIBUTES, ERROR_PATH_NOT_FOUND},
        {L"\\My Documents\\My GPS\\Track Log\\a.log\\x", INVALID_FILE_ATTRIBUTES, ERROR_PATH_NOT_FOUND},
        {L"\\My Documents", FILE_ATTRIBUTE_DIRECTORY, 0},
        {L"\\", FILE_ATTRIBUTE_DIRECTORY, 0},
        {L"\\Program Files", FILE_ATTRIBUTE_DIRECTORY, 0},  // holds the program folder
        {L"\\Program Files\\Satrova", FILE_ATTRIBUTE_DIRECTORY, 0},
        {L"\\Storage Card", INVALID_FILE_ATTRIBUTES, ERROR_FILE_NOT_FOUND},
        {L"\\Storage Card\\My Documents", INVALID_FILE_ATTRIBUTES, ERROR_PATH_NOT_FOUND},
        {L"\\Temp", INVALID_FILE_ATTRIBUTES, ERROR_FILE_NOT_FOUND},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<const void *>(c.name) << " " << c.attributes);
        // Rows that succeed expect error 0, so a code left by the row before must be wiped.
        SetLastError(0);
        EXPECT_EQ(GetFileAttributesW(c.name), c.attributes);
        EXPECT_EQ(GetLastError(), c.error);
    }
    box.Write("docs/.hidden", "");
    // A leading dot on the host makes a file hidden, and the attribute stands alone, without
    // FILE_ATTRIBUTE_NORMAL.
    EXPECT_EQ(GetFileAttributesW(L"\\My Documents\\.hidden"), static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));
}

TEST(Folders, CreateDirectoryTreeAsStartUpDoes) {
    ProfileSandbox box;
    box.InsertCard();
    // Parents come before children, since CreateDirectoryW makes only the last name of a path.
    const wchar_t *tree[] = {
        L"\\Storage Card\\My Documents",
        L"\\Storage Card\\My Documents\\My GPS",
        L"\\Storage Card\\My Documents\\My GPS\\Referent Points",
        L"\\Storage Card\\My Documents\\My GPS\\Track Log",
        L"\\Storage Card\\My Documents\\My GPS\\NMEA0183",
    };
    for (const wchar_t *folder : tree) EXPECT_TRUE(CreateDirectoryW(folder, nullptr));
    EXPECT_TRUE(std::filesystem::is_directory(box.File("card/My Documents/My GPS/NMEA0183")));
    for (const wchar_t *folder : tree) {
        EXPECT_FALSE(CreateDirectoryW(folder, nullptr));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    }
    // A missing parent, a special folder, a file in the way.
    EXPECT_FALSE(CreateDirectoryW(L"\\My Documents\\A\\B", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(CreateDirectoryW(L"\\My Documents", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    box.Write("docs/My GPS", "a file where the folder would go");
    // A file in the way gives the same code as a folder would; the attributes below tell the two
    // apart.
    EXPECT_FALSE(CreateDirectoryW(L"\\My Documents\\My GPS", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(GetFileAttributesW(L"\\My Documents\\My GPS"), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));

    // NMEA0183 is empty and goes; My Documents on the card still holds My GPS and so is refused.
    EXPECT_TRUE(RemoveDirectoryW(L"\\Storage Card\\My Documents\\My GPS\\NMEA0183"));
    EXPECT_FALSE(RemoveDirectoryW(L"\\Storage Card\\My Documents"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
}

TEST(Folders, DeleteFileErrors) {
    ProfileSandbox box;
    box.Write("docs/a.csv", "x");
    std::filesystem::create_directories(box.File("docs/Sub"));
    // The same name is deleted twice: the second failure shows that the first call removed the
    // file.
    EXPECT_TRUE(DeleteFileW(L"\\My Documents\\a.csv"));
    EXPECT_FALSE(DeleteFileW(L"\\My Documents\\a.csv"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(DeleteFileW(L"\\My Documents\\Nope\\a.csv"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    // A folder, even an empty one, is refused with its own code and stays.
    EXPECT_FALSE(DeleteFileW(L"\\My Documents\\Sub"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(std::filesystem::is_directory(box.File("docs/Sub")));
}

TEST(FindFiles, ListsSortedWithPatternsAndLargeSizes) {
    ProfileSandbox box;
    box.Write("docs/Maps/harbour.old.JPG", "jpg");
    box.Write("docs/Maps/b.bmp", "bmp!");
    box.Write("docs/Maps/A.png", "");
    box.Write("docs/Maps/notes.txt", "t");
    std::filesystem::create_directories(box.File("docs/Maps/Zurich"));
    std::filesystem::create_directories(box.File("docs/Maps/alps"));
    // 5 GiB + 7 bytes, sparse.
    {
        std::filesystem::path big = box.File("docs/Maps/huge.bmp");
        // resize_file needs an existing file, so an empty one is made and closed first.
        std::ofstream(big).close();
        std::filesystem::resize_file(big, 5368709127ull);
    }

    // The order ignores case and mixes folders with files: in byte order Zurich would come before
    // alps.
    EXPECT_EQ(List(L"\\My Documents\\Maps\\*"),
              (std::vector<std::wstring>{L"A.png", L"alps\\", L"b.bmp", L"harbour.old.JPG", L"huge.bmp", L"notes.txt",
                                         L"Zurich\\"}));
    // *.* also matches names without a dot, such as alps and Zurich.
    EXPECT_EQ(List(L"\\My Documents\\Maps\\*.*"), List(L"\\My Documents\\Maps\\*"));
    EXPECT_EQ(List(L"\\My Documents\\Maps\\*.bmp"), (std::vector<std::wstring>{L"b.bmp", L"huge.bmp"}));
    // Letter case does not matter, and * may cover a dot: it takes harbour.old, and .jpg matches
    // .JPG.
    EXPECT_EQ(List(L"\\My Documents\\Maps\\*.jpg"), (std::vector<std::wstring>{L"harbour.old.JPG"}));
    // ? stands for a single character, so alps and huge.bmp stay out.
    EXPECT_EQ(List(L"\\My Documents\\Maps\\?.*"), (std::vector<std::wstring>{L"A.png", L"b.bmp"}));
    EXPECT_EQ(List(L"\\My Documents\\Maps\\notes.txt"), (std::vector<std::wstring>{L"notes.txt"}));

    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(L"\\My Documents\\Maps\\huge.bmp", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    // 5368709127 = 1 * 4294967296 + 1073741831, and the remainder is 0x40000007, so the size needs
    // both halves.
    EXPECT_EQ(data.nFileSizeHigh, 1u);
    EXPECT_EQ(data.nFileSizeLow, 0x40000007u);
    EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
    FindClose(find);
    find = FindFirstFileW(L"\\My Documents\\Maps\\b.bmp", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    EXPECT_EQ(data.nFileSizeLow, 4u);
    // The write time is the host's modification time as a FILETIME (UTC); the file was just made.
    const uint64_t written = (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                             data.ftLastWriteTime.dwLowDateTime;
    // A FILETIME counts 100 ns steps from 1601: dividing by 10000000 gives seconds, and
    // 11644473600 is the number of seconds from 1601 to 1970.
    const int64_t unixSeconds = static_cast<int64_t>(written / 10000000ull) - 11644473600LL;
    // Ten minutes of slack allow for a slow run, yet a time zone offset of an hour would fail.
    EXPECT_NEAR(static_cast<double>(unixSeconds), static_cast<double>(time(nullptr)), 600.0);
    EXPECT_FALSE(FindNextFileW(find, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(find));

    DWORD error = 0;
    EXPECT_TRUE(List(L"\\My Documents\\Maps\\*.gif", &error).empty());
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(List(L"\\My Documents\\NoSuch\\*", &error).empty());
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_TRUE(List(L"\\Storage Card\\*", &error).empty());
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    // The .. is not resolved to the root, which would have folders to list; the path counts as not
    // found.
    EXPECT_TRUE(List(L"\\My Documents\\..\\*", &error).empty());
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

// The root is put together from the sandbox's root folder and the special folders, which are
// separate host folders, and comes out as one sorted list.
TEST(FindFiles, RootListsTheSpecialFolders) {
    ProfileSandbox box;
    box.Write("root/Temp/x.txt", "x");
    box.Write("root/readme.txt", "r");
    EXPECT_EQ(List(L"\\*"), (std::vector<std::wstring>{L"Application Data\\", L"My Documents\\", L"Program Files\\",
                                                      L"readme.txt", L"Temp\\"}));
    box.InsertCard();
    EXPECT_EQ(List(L"\\*"), (std::vector<std::wstring>{L"Application Data\\", L"My Documents\\", L"Program Files\\",
                                                      L"readme.txt", L"Storage Card\\", L"Temp\\"}));
    EXPECT_EQ(List(L"\\Program Files\\*"), (std::vector<std::wstring>{L"Satrova\\"}));
    // An empty special folder has nothing to list.
    DWORD error = 0;
    // There are no . and .. entries, so an empty folder fails at FindFirstFileW instead of giving
    // a list without names.
    EXPECT_TRUE(List(L"\\My Documents\\*", &error).empty());
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// Only what the device path folder + name opens again is listed: names with '\\', '*' or '?',
// names that are not UTF-8 (a lone byte, an overlong '/') and, where no card is inserted, a host
// folder named "Storage Card" are left out with one line on stderr per listing; FIFOs, devices
// and dangling links are no files or folders. Links to files and folders are what they lead to.
TEST(FindFiles, ListsOnlyFilesAndFoldersThatTheirDevicePathsOpen) {
    ProfileSandbox box;
    box.Write("docs/Maps/a/b.png", "b");
    // In a device path this name reads as b.png inside folder a, the file written just above, so
    // listing it would lead to the wrong file.
    box.Write("docs/Maps/a\\b.png", "a\\b");
    box.Write("docs/Maps/star*.png", "");
    box.Write("docs/Maps/bad\xff.png", "");
    box.Write("docs/Maps/over\xc0\xaflong.png", "");
    std::filesystem::create_directories(box.File("docs/Maps/we*rd"));
    std::filesystem::create_directories(box.File("docs/Maps/q?"));
    box.Write("docs/Maps/z\xc3\xa9.png", "zz");  // UTF-8 is fine
    ASSERT_EQ(mkfifo(box.File("docs/Maps/pipe.png").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/null", box.File("docs/Maps/null.png"));
    std::filesystem::create_symlink(box.File("docs/Maps/gone.png"), box.File("docs/Maps/dangling.png"));
    std::filesystem::create_symlink(box.File("docs/Maps/a"), box.File("docs/Maps/to-a"));
    std::filesystem::create_symlink(box.File("docs/Maps/a/b.png"), box.File("docs/Maps/to-b.png"));
    // Placed in the host root while no card is in, so the name has no device path.
    box.Write("root/Storage Card/x.png", "");

    testing::internal::CaptureStderr();
    const std::vector<std::wstring> maps = List(L"\\My Documents\\Maps\\*");
    const std::vector<std::wstring> pngs = List(L"\\My Documents\\Maps\\*.png");
    const std::vector<std::wstring> root = List(L"\\*");
    const std::string err = testing::internal::GetCapturedStderr();
    // to-a carries the folder mark and to-b.png does not: each link is shown as its target.
    EXPECT_EQ(maps, (std::vector<std::wstring>{L"a\\", L"to-a\\", L"to-b.png", L"z\u00e9.png"}));
    EXPECT_EQ(pngs, (std::vector<std::wstring>{L"to-b.png", L"z\u00e9.png"}));
    EXPECT_EQ(root, (std::vector<std::wstring>{L"Application Data\\", L"My Documents\\", L"Program Files\\"}));
    const std::string why = " name(s) not listed (with \\, * or ?, not UTF-8, or no device path leads to them)\n";
    // Six names are skipped under *: a\b.png, star*.png, the two that are not UTF-8, we*rd and q?.
    // With *.png the last two do not match, leaving four. The FIFO, the device link and the
    // dangling link are not counted.
    EXPECT_EQ(err, "satrova: \\My Documents\\Maps\\: 6" + why + "satrova: \\My Documents\\Maps\\: 4" + why +
                       "satrova: \\: 1" + why);

    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(L"\\My Documents\\Maps\\to-b.png", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    // b.png holds one byte; the link itself would be as long as the path stored in it.
    EXPECT_EQ(data.nFileSizeLow, 1u) << "the size of the link's target";
    FindClose(find);
    // With the card in, "Storage Card" is the card again.
    box.InsertCard();
    EXPECT_EQ(List(L"\\*"), (std::vector<std::wstring>{L"Application Data\\", L"My Documents\\", L"Program Files\\",
                                                      L"Storage Card\\"}));
}

TEST(FindFiles, UnreadableFolderIsAnError) {
    ProfileSandbox box;
    std::filesystem::create_directories(box.File("docs/Locked"));
    box.Write("docs/Locked/a.log", "x");
    // The parent stays passable for other users, so that the refusal comes from Locked itself.
    std::filesystem::permissions(box.File("docs"), std::filesystem::perms(0755));
    std::filesystem::permissions(box.File("docs/Locked"), std::filesystem::perms::none);
    // Root passes over permission bits, so the calls run as an unprivileged user. The outcome
    // comes back as a number: 11 to 16 name the failing check, 0 means that none failed.
    const int result = RunAsUnprivileged([] {
        WIN32_FIND_DATAW data;
        if (FindFirstFileW(L"\\My Documents\\Locked\\*", &data) != INVALID_HANDLE_VALUE) return 11;
        if (GetLastError() != ERROR_ACCESS_DENIED) return 12;
        // A file that exists in a closed folder is reported as denied, not as missing.
        if (GetFileAttributesW(L"\\My Documents\\Locked\\a.log") != INVALID_FILE_ATTRIBUTES) return 13;
        if (GetLastError() != ERROR_ACCESS_DENIED) return 14;
        if (CreateFileW(L"\\My Documents\\Locked\\a.log", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr) !=
            INVALID_HANDLE_VALUE)
            return 15;
        if (GetLastError() != ERROR_ACCESS_DENIED) return 16;
        return 0;
    });
    EXPECT_EQ(result, 0);
}

TEST(ProgramFile, ModuleFileNameAndSpecialFolders) {
    ProfileSandbox box;
    wchar_t path[MAX_PATH];
    // 14 for \Program Files, 8 for \Satrova and 12 for \Satrova.exe make 34; the terminator is not
    // counted.
    EXPECT_EQ(GetModuleFileNameW(nullptr, path, MAX_PATH), 34u);
    EXPECT_STREQ(path, L"\\Program Files\\Satrova\\Satrova.exe");
    // What start-up builds from it: the folder of the program file + "\alarm.wav".
    box.Write("program/alarm.wav", "RIFF");
    std::wstring alarm(path);
    alarm = alarm.substr(0, alarm.rfind(L'\\')) + L"\\alarm.wav";
    EXPECT_EQ(GetFileAttributesW(alarm.c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));

    // A short buffer is cut and terminated, never overrun.
    wchar_t small[12];
    // The fill shows later whether anything was written past the eight characters offered.
    for (wchar_t &c : small) c = L'X';
    // Seven characters and the terminator fill the space; the return value is the size offered, 8,
    // not the full length of 34.
    EXPECT_EQ(GetModuleFileNameW(nullptr, small, 8), 8u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_STREQ(small, L"\\Progra");
    EXPECT_EQ(small[8], L'X');

    // With the folder gone, the TRUE in the next call must create it.
    std::filesystem::remove_all(box.File("data"));
    wchar_t folder[MAX_PATH];
    EXPECT_TRUE(SHGetSpecialFolderPath(nullptr, folder, CSIDL_APPDATA, TRUE));
    EXPECT_STREQ(folder, L"\\Application Data");
    EXPECT_TRUE(std::filesystem::is_directory(box.File("data")));
    EXPECT_TRUE(SHGetSpecialFolderPath(nullptr, folder, CSIDL_PERSONAL, FALSE));
    EXPECT_STREQ(folder, L"\\My Documents");
    EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, folder, 0x7777, FALSE));

    // The folder cannot be made: a file is in its place.
    std::filesystem::remove_all(box.File("docs"));
    box.Write("docs", "file");
    EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, folder, CSIDL_PERSONAL, TRUE));
}

}  // namespace

namespace {

// a.txt and b.txt hold different text, so reading them back shows at each step whether the move
// took place.
TEST(Folders, MoveFileReplacesOnlyWhenAskedAndRespectsOpenFiles) {
    ProfileSandbox box;
    box.Write("docs/a.txt", "new");
    box.Write("docs/b.txt", "old");

    EXPECT_FALSE(MoveFileExW(L"\\My Documents\\a.txt", L"\\My Documents\\b.txt", 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(box.Read("docs/b.txt"), "old");

    // Either side held open without sharing stops the move and changes nothing.
    HANDLE held = CreateFileW(L"\\My Documents\\b.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(MoveFileExW(L"\\My Documents\\a.txt", L"\\My Documents\\b.txt", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    // Closed before the next attempt, so that the other file alone is held and each side is tested
    // by itself.
    CloseHandle(held);
    held = CreateFileW(L"\\My Documents\\a.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(MoveFileExW(L"\\My Documents\\a.txt", L"\\My Documents\\b.txt", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    CloseHandle(held);
    EXPECT_EQ(box.Read("docs/a.txt"), "new");
    EXPECT_EQ(box.Read("docs/b.txt"), "old");

    EXPECT_TRUE(MoveFileExW(L"\\My Documents\\a.txt", L"\\My Documents\\b.txt", MOVEFILE_REPLACE_EXISTING));
    EXPECT_FALSE(box.Exists("docs/a.txt"));
    EXPECT_EQ(box.Read("docs/b.txt"), "new");

    // A missing source, a folder, and a name leaving its folder are refused.
    EXPECT_FALSE(MoveFileExW(L"\\My Documents\\a.txt", L"\\My Documents\\c.txt", 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    box.Write("docs/sub/x", "1");
    // Folders are not moved, even to a free name.
    EXPECT_FALSE(MoveFileExW(L"\\My Documents\\sub", L"\\My Documents\\d", 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // The .. would put the target at the root; b.txt must stay where it is.
    EXPECT_FALSE(MoveFileExW(L"\\My Documents\\b.txt", L"\\My Documents\\..\\b.txt", 0));
    EXPECT_EQ(box.Read("docs/b.txt"), "new");
}

}  // namespace
