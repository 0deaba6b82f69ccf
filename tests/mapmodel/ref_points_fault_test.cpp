// Saving a map's reference points on storage that fills up after any byte of the file, and on a
// read-only folder: "Save Referent Point Information failed!", the file on disk as it was (or
// none on a first save), nothing left beside it, and no wait on the window's thread.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/device_folders.h"
#include "shell/settings.h"
#include "mapmodel/calibration.h"
#include "mapmodel/map_names.h"
#include "mapmodel/map_state.h"
#include "mapmodel/ref_point_file.h"
#include "shell/text_copy.h"
#include "platform/internal/files_fault.h"
#include "platform/internal/profile.h"
#include "platform/ui/msgbox.h"
#include "platform/win.h"
#include "tests/mapmodel/map_model_fixture.h"

namespace {

// Checks that a save of reference points either replaces the whole file or leaves the old one
// untouched. The fixture turns a temporary host folder into the device's root, names the map and
// records message boxes; a test sets points, switches on a storage fault and calls Save, which
// returns the text of the failure box, or an empty one. The file is then compared byte by byte and
// its folder searched for leftovers. Points, names and faults are global, so TearDown puts them
// back.
const std::wstring kFailed = L"Save Referent Point Information failed!";

const char kTwoPoints[] =
    "1,47.500000,-8.250000,120.500000,64.000000,\r\n"
    "0,0.000000,0.000000,0.000000,0.000000,\r\n"
    "0,0.000000,0.000000,0.000000,0.000000,\r\n"
    "1,-33.500000,151.200000,0.250000,1024.000000,\r\n"
    "0,0.000000,0.000000,0.000000,0.000000,\r\n";

class RefPointsFault : public testing::Test {
protected:
    void SetUp() override {
        ResetMapModel();
        // A writable array, because mkdtemp puts the generated name into it in place.
        char pattern[] = "/tmp/satrova-rptfault-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        top_ = pattern;
        folder_ = top_ + "/Referent Points";
        std::filesystem::create_directories(folder_);
        // Kept before the root is changed, so that TearDown can restore the whole profile.
        saved_ = PlatformMutableProfile();
        PlatformMutableProfile().root = top_;
        // The device path relative to the root set above, so it names the host folder just
        // created.
        CopyText(refPointFolder, L"\\Referent Points");
        CopyText(mapName, L"Harbour");
        settings.storageLocation = 0;
        settings.storageCardPresent = 0;
        PlatformStartMessageBoxRecorder();
    }
    void TearDown() override {
        PlatformStopMessageBoxRecorder();
        PlatformClearStorageFaults();
        PlatformMutableProfile() = saved_;
        refPointFolder[0] = 0;
        mapName[0] = 0;
        for (MapPoint &p : calibration.ReferencePoints) p = MapPoint{};
        // With an error code, remove_all reports a failure there instead of throwing out of
        // TearDown.
        std::error_code error;
        std::filesystem::remove_all(top_, error);
    }
    // Spelled out here instead of asking BuildReferenceFilePath, so a change in the naming shows
    // up.
    std::string File() const { return folder_ + "/Ref Pt_Harbour.rpt"; }
    // Read in binary, so the line ends are compared too. A missing file reads as empty text.
    std::string Read() const {
        std::ifstream in(File(), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Slots 0 and 3 are used with gaps between, since a point must come back in its own slot.
    static void SetTwoPoints() {
        for (MapPoint &p : calibration.ReferencePoints) p = MapPoint{};
        calibration.ReferencePoints[0] = RefPoint(47.5, -8.25, 120.5, 64);
        calibration.ReferencePoints[3] = RefPoint(-33.5, 151.2, 0.25, 1024);
    }
    // Saves with the box recorded; the box's text, "" when none came.
    std::wstring Save(int expected) {
        // Drops earlier boxes, so that what is counted below belongs to this save.
        PlatformClearRecordedMessageBoxes();
        const DWORD before = GetTickCount();
        EXPECT_EQ(SaveReferencePoints(nullptr), expected);
        EXPECT_EQ(GetTickCount(), before) << "the window's thread waited";
        const std::vector<PlatformMessageBoxRecord> &boxes = PlatformRecordedMessageBoxes();
        EXPECT_LE(boxes.size(), 1u);
        return boxes.empty() ? L"" : boxes[0].text;
    }
    // An empty folder passes as well; whether the file itself is there is checked by Read.
    bool NothingBeside() const {
        for (const auto &entry : std::filesystem::directory_iterator(folder_))
            if (entry.path().filename() != "Ref Pt_Harbour.rpt") return false;
        return true;
    }

    std::string top_, folder_;
    DeviceProfile saved_;
};

TEST_F(RefPointsFault, StorageFullAfterAnyByteKeepsTheFileAsItWas) {
    SetTwoPoints();
    ASSERT_EQ(Save(1), L"");
    ASSERT_EQ(Read(), kTwoPoints);
    const size_t size = sizeof kTwoPoints - 1;
    // Goes up to 211 bytes, one short of the whole file.
    for (size_t room = 0; room < size; ++room) {
        SCOPED_TRACE("room for " + std::to_string(room) + " bytes");
        // The new points must make a different file, or a partial overwrite could go unseen. Its
        // length stays 212, because only flags and digits change, so each room tried here is too
        // small.
        calibration.ReferencePoints[3].valid = 0;
        calibration.ReferencePoints[1] = RefPoint(1, 2, 3, 4);
        PlatformSetDiskSpace(static_cast<int64_t>(room));
        EXPECT_EQ(Save(0), kFailed);
        EXPECT_EQ(Read(), kTwoPoints);
        EXPECT_TRUE(NothingBeside());
    }
    // The old file still reads as it was.
    PlatformClearStorageFaults();
    // Reading replaces the points in memory, so the unsaved changes to slots 1 and 3 are gone
    // afterwards.
    ASSERT_EQ(ReadReferencePoints(), 1);
    EXPECT_EQ(mapModel.EnabledRefPointCount, 2);
    EXPECT_EQ(calibration.ReferencePoints[3].valid, 1);
    EXPECT_DOUBLE_EQ(calibration.ReferencePoints[3].longitude, 151.2);
    EXPECT_EQ(calibration.ReferencePoints[1].valid, 0);
}

TEST_F(RefPointsFault, JustEnoughRoomSavesTheNewPoints) {
    SetTwoPoints();
    ASSERT_EQ(Save(1), L"");
    calibration.ReferencePoints[3].valid = 0;
    // Room for exactly one more copy: the new file is written in full beside the old one before it
    // takes its place.
    PlatformSetDiskSpace(static_cast<int64_t>(sizeof kTwoPoints - 1));
    EXPECT_EQ(Save(1), L"");
    std::string expected = kTwoPoints;
    // Clearing the flag changes one character; the coordinates of an invalid point are still
    // written.
    expected[expected.find("1,-33.5")] = '0';
    EXPECT_EQ(Read(), expected);
    // The save also brings the count of enabled points up to date.
    EXPECT_EQ(mapModel.EnabledRefPointCount, 1);
    EXPECT_TRUE(NothingBeside());
}

TEST_F(RefPointsFault, FirstSaveOnFullStorageLeavesNoFile) {
    SetTwoPoints();
    // No room at all, the first byte, one byte less than the first line, and most of the file.
    for (int64_t room : {0, 1, 44, 200}) {
        SCOPED_TRACE(room);
        PlatformSetDiskSpace(room);
        EXPECT_EQ(Save(0), kFailed);
        EXPECT_TRUE(std::filesystem::is_empty(folder_));
    }
}

TEST_F(RefPointsFault, ReadOnlyFolderKeepsTheFileAndStillReadsIt) {
    SetTwoPoints();
    ASSERT_EQ(Save(1), L"");
    PlatformSetReadOnlyFolder(folder_);
    calibration.ReferencePoints[0].valid = 0;
    EXPECT_EQ(Save(0), kFailed);
    EXPECT_EQ(Read(), kTwoPoints);
    EXPECT_TRUE(NothingBeside());
    // The fault is still on, so this shows that reading works in a read-only folder. It also
    // brings back the flag cleared above.
    ASSERT_EQ(ReadReferencePoints(), 1);
    EXPECT_EQ(mapModel.EnabledRefPointCount, 2);
    EXPECT_EQ(calibration.ReferencePoints[0].valid, 1);
}

TEST_F(RefPointsFault, ReadOnlyFolderWithoutAFileLeavesNone) {
    SetTwoPoints();
    PlatformSetReadOnlyFolder(folder_);
    EXPECT_EQ(Save(0), kFailed);
    EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

std::string ReadAt(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> Names(const std::string &folder) {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before comparing.
    std::sort(names.begin(), names.end());
    return names;
}

// A reference-point file that is a symbolic link (relative, absolute, a link to a link) is
// written through to the file it names, in that file's folder; the link stays and the target
// keeps its permissions.
TEST_F(RefPointsFault, ALinkIsWrittenThroughToItsTargetAndStays) {
    // A folder next to the map's own, so that a side file in the wrong place is noticed.
    const std::string elsewhere = top_ + "/elsewhere";
    const std::string target = elsewhere + "/harbour points.rpt";
    struct Case {
        const char *name;
        // A relative link is resolved from the folder it lies in, so ".." leads from the
        // reference-point folder to the temporary root.
        std::vector<std::pair<std::string, std::string>> links;  // link path, what it names
    } cases[] = {
        {"relative", {{File(), "../elsewhere/harbour points.rpt"}}},
        {"absolute", {{File(), target}}},
        {"a link to a link", {{File(), top_ + "/middle.rpt"}, {top_ + "/middle.rpt", target}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(elsewhere);
        std::filesystem::create_directories(elsewhere);
        std::ofstream(target, std::ios::binary) << kTwoPoints;
        // Not the 0644 that a new file gets under the usual umask of 022, so a target replaced
        // without its permissions being copied shows up.
        std::filesystem::permissions(target, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                                 std::filesystem::perms::group_read);
        for (const auto &[link, to] : c.links) {
            // Creating a link fails if the path exists, and the case before has left its own
            // there.
            std::filesystem::remove(link);
            std::filesystem::create_symlink(to, link);
        }
        // Also sets slot 1 back to unused after the case before.
        ASSERT_EQ(ReadReferencePoints(), 1);
        EXPECT_EQ(mapModel.EnabledRefPointCount, 2);

        // Killed before the rename: the side file lies beside the target, the target is as it was.
        calibration.ReferencePoints[1] = RefPoint(1, 2, 3, 4);
        PlatformSetStopBeforeRename(true);
        EXPECT_EQ(Save(0), kFailed);
        PlatformSetStopBeforeRename(false);
        EXPECT_EQ(ReadAt(target), kTwoPoints);
        // The side file lies in the target's folder, not the link's, so the rename stays within
        // one folder.
        EXPECT_EQ(Names(elsewhere), (std::vector<std::string>{"harbour points.new", "harbour points.rpt"}));

        // The side file left by the stopped save must neither block this one nor remain after it.
        EXPECT_EQ(Save(1), L"");
        // Offset 45 is the start of the second line, and 38 is its length without the line end;
        // the new text is also 38 long.
        const std::string expected = std::string(kTwoPoints).replace(45, 38, "1,1.000000,2.000000,3.000000,4.000000,");
        EXPECT_EQ(ReadAt(target), expected);
        // A rename onto the link's own path would have replaced the link with a plain file.
        EXPECT_TRUE(std::filesystem::is_symlink(File()));
        EXPECT_TRUE(NothingBeside());
        EXPECT_EQ(Names(elsewhere), std::vector<std::string>{"harbour points.rpt"});
        EXPECT_EQ(std::filesystem::status(target).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write | std::filesystem::perms::group_read);
        ASSERT_EQ(ReadReferencePoints(), 1);
        EXPECT_EQ(mapModel.EnabledRefPointCount, 3);
    }
}

// Paths of up to 259 characters save (the side file's name is no longer than the file's own),
// including a file name of the host's longest 255 bytes; 260 does not fit the device's paths.
TEST_F(RefPointsFault, PathsUpTo259CharactersSave) {
    struct Case {
        int pathLength;
        bool longName;  // the length is in the map's name, not in a folder's
    } cases[] = {{256, false}, {259, false}, {258, true}, {260, false}};
    wchar_t letter = L'A';
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.pathLength) + (c.longName ? " with a 255-byte file name" : ""));
        std::wstring folder = std::wstring(L"\\") + letter++;  // a folder of its own per case
        std::wstring map = L"Harbour";
        if (c.longName) {
            // "\A", a backslash and the 11 characters around the map's name leave 244 letters;
            // with those 11 the file name has 255.
            map.assign(static_cast<size_t>(c.pathLength) - 2 - 1 - 11, L'm');  // "\A" "\Ref Pt_" ".rpt"
        } else {
            // Fills up the folder's name instead: besides the parts above, a second backslash and
            // the 7 letters of "Harbour" come off, so a path of 256 needs 234.
            folder += L"\\" + std::wstring(static_cast<size_t>(c.pathLength) - 2 - 1 - 1 - 11 - 7, L'f');
        }
        std::string hostFolder = top_;
        for (wchar_t ch : folder) hostFolder += ch == L'\\' ? '/' : static_cast<char>(ch);
        std::filesystem::create_directories(hostFolder);
        CopyText(refPointFolder, folder.c_str());
        CopyText(mapName, map.c_str());
        wchar_t path[MAX_PATH];
        // MAX_PATH is 260 with the terminating null, so 259 characters are the most that fit; a
        // longer path is refused, not cut short.
        ASSERT_EQ(BuildReferenceFilePath(path, 0), c.pathLength < MAX_PATH ? 1 : 0);
        if (c.pathLength < MAX_PATH) {
            ASSERT_EQ(std::wcslen(path), static_cast<size_t>(c.pathLength));
        }

        SetTwoPoints();
        const std::string host = hostFolder + "/Ref Pt_" + std::string(map.begin(), map.end()) + ".rpt";
        if (c.pathLength >= MAX_PATH) {
            EXPECT_EQ(Save(0), kFailed);
            EXPECT_TRUE(std::filesystem::is_empty(hostFolder));
            // No file exists in this case, so the checks below do not apply.
            continue;
        }
        EXPECT_EQ(Save(1), L"");
        EXPECT_EQ(ReadAt(host), kTwoPoints);
        EXPECT_EQ(Names(hostFolder).size(), 1u) << "nothing left beside it";
        // The second save goes the other way, replacing a file that exists, and the path of its
        // side file must fit as well.
        calibration.ReferencePoints[3].valid = 0;
        EXPECT_EQ(Save(1), L"") << "and again over the file that is there";
        ASSERT_EQ(ReadReferencePoints(), 1);
        EXPECT_EQ(mapModel.EnabledRefPointCount, 1);
    }
}

}  // namespace
