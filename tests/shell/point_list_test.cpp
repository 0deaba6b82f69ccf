// PointList: the cursor walk, Seek's bounds, Append after Clear, the critical error of Current
// without a cursor, and a POI file moved into the list of files.
#include <cstdio>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "mapview/track_lists.h"
#include "shell/point_list.h"
#include "mapview/poi_records.h"
#include "mapview/track_point.h"
#include "platform/win.h"

namespace {

// Exercises the linked list by comparing its whole visible state after each operation, then uses
// it to hold POI files. Header turns count, index, cursor and previous node into one string, and
// Xs follows the next links from the head, so the cursor state and the chain are checked
// separately. Append leaves the cursor on the new node, Seek and Next move it, and Current needs
// it to be on a node. The POI tests check that a file hands over its blocks when moved, and that
// its points and texts survive growth.
TrackPoint Point(int n) {
    TrackPoint p = {};
    p.x = n;
    p.y = -n;
    p.time.wSecond = static_cast<WORD>(n);
    return p;
}

// Each field depends on n, so mixed-up points or texts show. The sums are exact in a double, which
// lets the tests compare with plain equality.
PoiEntry Entry(int n) {
    PoiEntry e = {};
    e.latitude = 48.0 + n;
    e.longitude = 11.5 + n;
    std::swprintf(e.name, POI_TEXT_CHARS, L"Point %d", n);
    std::swprintf(e.comment, POI_TEXT_CHARS, L"Comment %d", n);
    return e;
}

// The x of every node from the head, and the header as "count/index/cursor x/previous x".
std::vector<int> Xs(const PointList<TrackPoint> &list) {
    std::vector<int> xs;
    for (const PointNode<TrackPoint> *n = list.head; n != nullptr; n = n->next) xs.push_back(n->payload.x);
    return xs;
}

std::string Header(const PointList<TrackPoint> &list) {
    char text[64];
    // The temporary strings live until the end of the full expression, so the c_str pointers stay
    // valid during the call.
    std::snprintf(text, sizeof text, "%d/%d/%s/%s", list.count, list.index,
                  list.cursor ? std::to_string(list.cursor->payload.x).c_str() : "null",
                  list.previous ? std::to_string(list.previous->payload.x).c_str() : "null");
    return text;
}

TEST(PointList, StartsEmptyWithIndexMinusOne) {
    PointList<TrackPoint> list;
    EXPECT_EQ(Header(list), "0/-1/null/null");
    EXPECT_EQ(list.head, nullptr);
    EXPECT_EQ(list.tail, nullptr);
    // The global lists too.
    EXPECT_EQ(Header(recordedTrackWorld), "0/-1/null/null");
    EXPECT_EQ(poiFiles.index, -1);
}

TEST(PointList, AppendPutsTheCursorOnTheNewLastNode) {
    PointList<TrackPoint> list;
    Append(&list, Point(10));
    EXPECT_EQ(Header(list), "1/0/10/null");
    Append(&list, Point(11));
    Append(&list, Point(12));
    EXPECT_EQ(Header(list), "3/2/12/11");
    EXPECT_EQ(Xs(list), (std::vector<int>{10, 11, 12}));
    EXPECT_EQ(list.tail->payload.x, 12);
    EXPECT_EQ(Current(&list)->time.wSecond, 12);
}

TEST(PointList, SeekMovesOnlyToAPositionThatExists) {
    struct Case {
        int position;
        const char *header;
    };
    // Four appends leave the cursor on index 3, so "4/3/3/2" is also the state before the call.
    // Seek(0) must clear previous as well, since the first node has none before it.
    const Case cases[] = {
        {0, "4/0/0/null"},  {1, "4/1/1/0"},           {3, "4/3/3/2"},
        {4, "4/3/3/2"},     // Seek(count): nothing changes
        {-1, "4/3/3/2"},    {100, "4/3/3/2"},
    };
    for (const Case &c : cases) {
        PointList<TrackPoint> list;
        for (int i = 0; i < 4; i++) Append(&list, Point(i));
        Seek(&list, c.position);
        EXPECT_EQ(Header(list), c.header) << "Seek " << c.position;
    }
    PointList<TrackPoint> empty;
    Seek(&empty, 0);
    EXPECT_EQ(Header(empty), "0/-1/null/null");
}

TEST(PointList, TheUsualWalkVisitsEveryPayloadAndEndsPastTheLastNode) {
    PointList<TrackPoint> list;
    for (int i = 0; i < 5; i++) Append(&list, Point(i * 3));
    std::vector<int> seen;
    Seek(&list, 0);
    // The walk needs a list with at least one node. On an empty one Seek leaves index at -1, which
    // is below count 0, and Current would then end the program.
    while (list.index < list.count) {
        seen.push_back(Current(&list)->x);
        Next(&list);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 3, 6, 9, 12}));
    // Past the end, index equals count, the cursor is null and previous still names the last node.
    EXPECT_EQ(Header(list), "5/5/null/12");
    Next(&list);  // past the end: nothing moves
    EXPECT_EQ(Header(list), "5/5/null/12");
}

TEST(PointList, AfterClearAppendGivesOneNodeThatIsHeadTailAndCursor) {
    PointList<TrackPoint> list;
    for (int i = 0; i < 3; i++) Append(&list, Point(i));
    Clear(&list);
    EXPECT_EQ(Header(list), "0/-1/null/null");
    EXPECT_EQ(list.head, nullptr);
    EXPECT_EQ(list.tail, nullptr);
    Append(&list, Point(7));
    // A null previous shows that the new node has no link back to the cleared ones.
    EXPECT_EQ(Header(list), "1/0/7/null");
    EXPECT_EQ(list.cursor, list.head);
    EXPECT_EQ(list.cursor, list.tail);
}

// Writes the message box to stderr, where the death tests look for it, and returns at once so that
// no dialog waits for an answer.
int PrintingHook(HWND owner, const wchar_t *text, const wchar_t *caption, UINT type) {
    std::fprintf(stderr, "msgbox owner=%s caption=\"%ls\" icon=%s buttons=%s text=\"%ls\"\n",
                 owner == nullptr ? "none" : "window", caption, PlatformMessageBoxIconName(type),
                 PlatformMessageBoxButtonsName(type), text);
    return IDOK;
}

// The death test matches this as a regular expression, hence the escaped full stop.
const char kNoCursor[] =
    "msgbox owner=none caption=\"Satrova\" icon=error buttons=ok text=\"Critical Error: 0x08200c02\n"
    "The program will now exit\\.\"";

TEST(PointListDeathTest, CurrentPastTheLastNodeEndsTheProgramWithExitCode1) {
    // The block runs in a child process, so neither the hook nor the exit reaches the other tests.
    // Next moves from index 1 to 2, which equals count, and leaves no cursor.
    EXPECT_EXIT(
        {
            PlatformSetMessageBoxHook(PrintingHook);
            PointList<TrackPoint> list;
            Append(&list, Point(1));
            Append(&list, Point(2));
            Next(&list);
            Current(&list);
        },
        testing::ExitedWithCode(1), kNoCursor);
}

TEST(PointListDeathTest, CurrentOnAnEmptyListEndsTheProgramWithExitCode1) {
    EXPECT_EXIT(
        {
            PlatformSetMessageBoxHook(PrintingHook);
            PointList<PoiEntry> list;
            Current(&list);
        },
        testing::ExitedWithCode(1), kNoCursor);
}

TEST(PoiFiles, AppendingAFileMovesItsPointsIntoTheListWithoutACopy) {
    PointList<PoiFile> files;
    const PoiPoint *kept = nullptr;
    {
        // The inner scope destroys the source before the list is read. Had it kept its blocks,
        // they would be freed here and the checks below would read freed memory.
        PoiFile source;
        for (int i = 0; i < 3; i++) AppendPoiEntry(&source, Entry(i));
        source.iconIndex = 17;
        // Taken after the last point is added, because growth can move the block. The same address
        // in the list later proves that nothing was copied.
        kept = source.points;
        Append(&files, std::move(source));
        // The source is left empty: its blocks now belong to the list.
        EXPECT_EQ(source.count, 0);
        EXPECT_EQ(source.points, nullptr);
        EXPECT_EQ(source.texts, nullptr);
    }
    ASSERT_EQ(files.count, 1);
    PoiFile *moved = Current(&files);
    EXPECT_EQ(moved->iconIndex, 17);
    EXPECT_EQ(moved->count, 3);
    EXPECT_EQ(moved->points, kept);
    for (int i = 0; i < 3; i++) {
        const PoiEntry e = PoiEntryAt(moved, i);
        EXPECT_EQ(e.latitude, 48.0 + i);
        EXPECT_EQ(e.longitude, 11.5 + i);
        EXPECT_EQ(std::wstring(e.name), L"Point " + std::to_wstring(i));
        EXPECT_EQ(std::wstring(e.comment), L"Comment " + std::to_wstring(i));
    }

    // A second file goes after the first; each keeps its own points.
    PoiFile other;
    AppendPoiEntry(&other, Entry(9));
    other.iconIndex = 2;
    Append(&files, std::move(other));
    EXPECT_EQ(files.count, 2);
    EXPECT_EQ(files.index, 1);
    EXPECT_EQ(Current(&files)->count, 1);
    EXPECT_EQ(std::wstring(PoiEntryAt(Current(&files), 0).name), L"Point 9");
    // The cursor is now on the second file, so the first is reached through the head.
    EXPECT_EQ(files.head->payload.count, 3);

    // Clearing the files frees every file's blocks with them (the leak checker would tell).
    Clear(&files);
    EXPECT_EQ(files.count, 0);
    EXPECT_EQ(files.index, -1);
}

TEST(PoiFiles, AFileKeepsEveryPointAndTextAsItWasAdded) {
    // Enough points and texts to grow both blocks several times; texts up to 19 characters,
    // empty ones, and characters beyond one UTF-8 byte.
    PoiFile file;
    const int n = 5000;
    for (int i = 0; i < n; i++) {
        PoiEntry e = {};
        e.latitude = i * 0.01;
        e.longitude = -i * 0.02;
        // Multiples of 3 get no name, other odd numbers get the prefix and even ones only digits:
        // 3 is empty, 7 is the prefix with 7, and 4 is "4".
        if (i % 3 != 0) std::swprintf(e.name, POI_TEXT_CHARS, L"%ls%d", i % 2 ? L"\u00c4\u4e2d\U0001F600" : L"", i);
        if (i % 5 == 0) std::swprintf(e.comment, POI_TEXT_CHARS, L"%019d", i);
        AppendPoiEntry(&file, e);
    }
    ASSERT_EQ(file.count, n);
    int wrong = 0;
    for (int i = 0; i < n; i++) {
        wchar_t name[POI_TEXT_CHARS] = L"", comment[POI_TEXT_CHARS] = L"";
        if (i % 3 != 0) std::swprintf(name, POI_TEXT_CHARS, L"%ls%d", i % 2 ? L"\u00c4\u4e2d\U0001F600" : L"", i);
        // Padding to 19 digits gives every comment the longest length, so 15 has an empty name
        // beside a full comment.
        if (i % 5 == 0) std::swprintf(comment, POI_TEXT_CHARS, L"%019d", i);
        const PoiEntry e = PoiEntryAt(&file, i);
        // Both sides compute the same expression, so exact equality holds only if the coordinates
        // are stored without loss.
        const bool same = e.latitude == i * 0.01 && e.longitude == -i * 0.02 &&
                          std::wstring(e.name) == name && std::wstring(e.comment) == comment;
        // Only a wrong point reaches the increment. The first five are reported one by one, and
        // the total is checked after the loop.
        if (!same && wrong++ < 5) ADD_FAILURE() << "point " << i;
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
