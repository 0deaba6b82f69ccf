// Device paths to host paths: the special folders, the root, the storage card and the refusals.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/internal/paths.h"
#include "tests/support/profile_sandbox.h"

namespace {

// Rows of device path, expected host path and expected error are run through
// PlatformDeviceToHostPath, and a few tests then repeat refused paths through the file calls to
// see that they report the same code. A null host stands for a refusal, for which the function
// returns an empty string. Card rows depend on the state of the sandbox at the time of the call,
// so InsertCard or the removal of the folder must come before the table that relies on it.
struct MapCase {
    const wchar_t *device;
    const char *host;  // relative to the sandbox; nullptr when refused
    DWORD error;
};

void CheckTable(const ProfileSandbox &box, const MapCase *cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const MapCase &c = cases[i];
        // A seed that none of the tables expects. It proves that the function writes the error on
        // success too, where 0 is required.
        DWORD error = 12345;
        const std::string host = PlatformDeviceToHostPath(c.device, &error);
        SCOPED_TRACE(testing::Message() << "case " << i);
        EXPECT_EQ(error, c.error);
        if (c.host != nullptr) {
            EXPECT_EQ(host, box.File(c.host));
        } else {
            EXPECT_EQ(host, "");
        }
    }
}

TEST(DevicePaths, SpecialFoldersRootAndRefusals) {
    ProfileSandbox box;
    // The longest matching folder decides: "\Program Files\Satrova\alarm.wav" goes to program,
    // while "\Program Files\Other\a.txt" stays below root. Names match by whole component, so "\My
    // Documentsx" is an ordinary root entry, and a second "My Documents" further down is not
    // mapped again. Forward slashes separate like backslashes, and doubled separators and "." drop
    // out. A ".." is refused even where the result would stay inside, as in "\My Documents\My
    // GPS\..".
    const MapCase cases[] = {
        {L"\\My Documents\\My GPS\\Track Log\\20070119153045.log", "docs/My GPS/Track Log/20070119153045.log", 0},
        {L"\\My Documents", "docs", 0},
        {L"\\my documents\\x.csv", "docs/x.csv", 0},  // folders compare without regard to case
        {L"\\My Documents\\", "docs", 0},
        {L"\\Application Data\\Satrova\\options", "data/Satrova/options", 0},
        {L"\\Program Files\\Satrova\\alarm.wav", "program/alarm.wav", 0},
        {L"\\Program Files\\Satrova\\bitmaps\\121.bmp", "program/bitmaps/121.bmp", 0},
        {L"\\Program Files\\Other\\a.txt", "root/Program Files/Other/a.txt", 0},
        {L"\\", "root", 0},
        {L"\\Temp\\a.txt", "root/Temp/a.txt", 0},
        {L"Temp/a.txt", "root/Temp/a.txt", 0},  // no current folder on the device: relative is below "\"
        {L"\\My Documents\\\\My GPS\\.\\a", "docs/My GPS/a", 0},
        {L"\\My Documents\\My Documents", "docs/My Documents", 0},
        {L"\\My Documentsx\\a", "root/My Documentsx/a", 0},
        {L"\\My Documents\\\u00c4rger \u65e5\u672c.csv", "docs/\xc3\x84rger \xe6\x97\xa5\xe6\x9c\xac.csv", 0},
        // Nothing climbs out of its folder.
        {L"\\My Documents\\..\\..\\etc\\passwd", nullptr, ERROR_PATH_NOT_FOUND},
        {L"\\My Documents\\My GPS\\..", nullptr, ERROR_PATH_NOT_FOUND},
        {L"\\..", nullptr, ERROR_PATH_NOT_FOUND},
        {L"..\\x", nullptr, ERROR_PATH_NOT_FOUND},
        {L"\\Program Files\\Satrova\\../../x", nullptr, ERROR_PATH_NOT_FOUND},
        {L"\\My Documents\\a*.log", nullptr, ERROR_INVALID_NAME},
        {L"", nullptr, ERROR_PATH_NOT_FOUND},
        // No card inserted.
        {L"\\Storage Card", nullptr, ERROR_FILE_NOT_FOUND},
        {L"\\Storage Card\\My Documents\\My GPS", nullptr, ERROR_PATH_NOT_FOUND},
    };
    CheckTable(box, cases, sizeof cases / sizeof cases[0]);
}

TEST(DevicePaths, StorageCardPresentAndRemoved) {
    ProfileSandbox box;
    box.InsertCard();
    EXPECT_TRUE(PlatformStorageCardPresent());
    const MapCase present[] = {
        {L"\\Storage Card", "card", 0},
        {L"\\Storage Card\\My Documents\\My GPS\\NMEA0183\\a.log", "card/My Documents/My GPS/NMEA0183/a.log", 0},
        {L"\\STORAGE CARD\\x", "card/x", 0},
        {L"\\Storage Card\\..\\docs", nullptr, ERROR_PATH_NOT_FOUND},
    };
    CheckTable(box, present, sizeof present / sizeof present[0]);

    // A card whose folder has gone (pulled out after start-up) is absent again.
    std::filesystem::remove_all(box.File("card"));
    EXPECT_FALSE(PlatformStorageCardPresent());
    const MapCase removed[] = {
        {L"\\Storage Card\\My Documents\\My GPS\\NMEA0183\\a.log", nullptr, ERROR_PATH_NOT_FOUND},
    };
    CheckTable(box, removed, 1);
}

TEST(DevicePaths, OverLongPathsAreRefused) {
    ProfileSandbox box;
    // MAX_PATH - 1 characters still fit; MAX_PATH do not.
    std::wstring fits = L"\\My Documents\\";
    // "\My Documents\" is 14 characters, so with MAX_PATH at 260 this appends 245 and gives a path
    // of 259. The last component stays below the host's 255-byte limit, which keeps the two limits
    // apart.
    fits.append(MAX_PATH - 1 - fits.size(), L'a');
    std::wstring longer = fits + L"a";
    std::wstring component = L"\\My Documents\\";
    DWORD error = 0;
    // The 14 device characters are replaced by the host folder, so the expected length is that
    // prefix plus the 245 filler characters.
    EXPECT_EQ(PlatformDeviceToHostPath(fits.c_str(), &error).size(), box.File("docs/").size() + (MAX_PATH - 1 - 14));
    EXPECT_EQ(error, 0u);
    EXPECT_EQ(PlatformDeviceToHostPath(longer.c_str(), &error), "");
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));

    // A component beyond the host's name limit (255 bytes): 100 characters of 3 UTF-8 bytes each.
    std::wstring wide = L"\\My Documents\\" + std::wstring(100, L'\u65e5');
    EXPECT_EQ(PlatformDeviceToHostPath(wide.c_str(), &error), "");
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));

    // The file calls report the same, and never read past the limit of a long unterminated name.
    std::wstring huge(5000, L'b');
    // Made absolute, so that length is the one reason left for refusing it.
    huge[0] = L'\\';
    EXPECT_EQ(CreateFileW(huge.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
    EXPECT_EQ(GetFileAttributesW(huge.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
    WIN32_FIND_DATAW data;
    EXPECT_EQ(FindFirstFileW(huge.c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
}

TEST(DevicePaths, TypedNameCannotLeaveItsFolder) {
    ProfileSandbox box;
    box.Write("secret.txt", "x");
    // A user-typed name ending up in a program-built path.
    const wchar_t *attempts[] = {
        L"\\My Documents\\My GPS\\Referent Points\\Ref Pt_..\\..\\..\\..\\secret.txt",
        L"\\My Documents\\My GPS\\Referent Points\\Ref Pt_../../../../secret.txt",
    };
    for (const wchar_t *path : attempts) {
        EXPECT_EQ(GetFileAttributesW(path), INVALID_FILE_ATTRIBUTES);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
        // CREATE_ALWAYS would empty an existing file, so a path that got through here would show
        // in the final read of secret.txt.
        EXPECT_EQ(CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr),
                  INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
        EXPECT_FALSE(DeleteFileW(path));
    }
    EXPECT_EQ(box.Read("secret.txt"), "x");
}

}  // namespace
