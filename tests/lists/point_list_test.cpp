// PointList: the cursor walk, Seek's bounds, Append after Clear, the critical error of Current
// without a cursor, and the deep copy of a POI file.
#include <cstdio>
#include <vector>

#include <gtest/gtest.h>

#include "app/global_objects.h"
#include "app/point_list.h"
#include "mapview/poi_records.h"
#include "mapview/track_point.h"
#include "platform/win.h"

namespace {

// Builds short lists of numbered payloads, applies one or a few list operations and compares the
// whole header, written as one string, with the expected state. The index tells where the cursor
// is: -1 in an empty list, 0 to count - 1 on a node, and count once the walk has passed the last
// node. Current needs a cursor and otherwise ends the program, which the death tests check in a
// child process. The last test nests lists, a list of POI files that each own a list of entries,
// to check who owns the nodes after a copy.
TrackPoint Point(int n) {
    TrackPoint p = {};
    p.x = n;
    p.y = -n;
    p.time.wSecond = static_cast<WORD>(n);
    return p;
}

// Whole numbers added to 48.0 and 11.5 are exact in a double, so the tests can compare coordinates
// without a tolerance.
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
    // Follows the next links rather than Seek and Next, so looking at a list does not move its
    // cursor.
    std::vector<int> xs;
    for (const PointNode<TrackPoint> *n = list.head; n != nullptr; n = n->next) xs.push_back(n->payload.x);
    return xs;
}

std::string Header(const PointList<TrackPoint> &list) {
    char text[64];
    // The strings made by to_string live until the end of the full expression, so their c_str
    // pointers stay valid during the snprintf call.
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
    // The only node has no predecessor, so previous stays null although the cursor is set.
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
    // Four appends leave the header at "4/3/3/2", so the rejected positions 4, -1 and 100 must
    // show exactly that.
    const Case cases[] = {
        {0, "4/0/0/null"},  {1, "4/1/1/0"},           {3, "4/3/3/2"},
        {4, "4/3/3/2"},     // Seek(count): nothing changes
        {-1, "4/3/3/2"},    {100, "4/3/3/2"},
    };
    for (const Case &c : cases) {
        // A fresh list for each case keeps one Seek from influencing the next.
        PointList<TrackPoint> list;
        for (int i = 0; i < 4; i++) Append(&list, Point(i));
        Seek(&list, c.position);
        EXPECT_EQ(Header(list), c.header) << "Seek " << c.position;
    }
    PointList<TrackPoint> empty;
    // Position 0 does not exist either when count is 0, so the index stays -1.
    Seek(&empty, 0);
    EXPECT_EQ(Header(empty), "0/-1/null/null");
}

TEST(PointList, TheUsualWalkVisitsEveryPayloadAndEndsPastTheLastNode) {
    PointList<TrackPoint> list;
    // The payloads are three times the index, so a mix-up of position and value would be seen.
    for (int i = 0; i < 5; i++) Append(&list, Point(i * 3));
    std::vector<int> seen;
    Seek(&list, 0);
    // Only a list with entries may enter this loop. An empty one has index -1 and count 0, so the
    // condition holds and Current would end the program for lack of a cursor.
    while (list.index < list.count) {
        seen.push_back(Current(&list)->x);
        Next(&list);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 3, 6, 9, 12}));
    // The last Next moved the index from 4 to 5, which equals count; the cursor became null and
    // previous stayed on the last node.
    EXPECT_EQ(Header(list), "5/5/null/12");
    Next(&list);  // past the end: nothing moves
    EXPECT_EQ(Header(list), "5/5/null/12");
}

TEST(PointList, AfterClearAppendGivesOneNodeThatIsHeadTailAndCursor) {
    PointList<TrackPoint> list;
    for (int i = 0; i < 3; i++) Append(&list, Point(i));
    // Clear must reset tail and cursor along with head, because the next Append starts from them.
    Clear(&list);
    EXPECT_EQ(Header(list), "0/-1/null/null");
    EXPECT_EQ(list.head, nullptr);
    EXPECT_EQ(list.tail, nullptr);
    Append(&list, Point(7));
    EXPECT_EQ(Header(list), "1/0/7/null");
    EXPECT_EQ(list.cursor, list.head);
    EXPECT_EQ(list.cursor, list.tail);
}

// Writes the box to stderr, where a death test looks for its text, and answers OK at once so that
// nothing waits for a user. The order of the fields has to match kNoCursor.
int PrintingHook(HWND owner, const wchar_t *text, const wchar_t *caption, UINT type) {
    std::fprintf(stderr, "msgbox owner=%s caption=\"%ls\" icon=%s buttons=%s text=\"%ls\"\n",
                 owner == nullptr ? "none" : "window", caption, PlatformMessageBoxIconName(type),
                 PlatformMessageBoxButtonsName(type), text);
    return IDOK;
}

// Used as a regular expression, hence the escaped full stop.
const char kNoCursor[] =
    "msgbox owner=none caption=\"Satrova\" icon=error buttons=ok text=\"Critical Error: 0x08200c02\n"
    "The program will now exit\\.\"";

TEST(PointListDeathTest, CurrentPastTheLastNodeEndsTheProgramWithExitCode1) {
    // The hook is set inside the statement, so it takes effect in the child process and leaves the
    // other tests alone. After two appends the cursor is on the last node, and one Next is enough
    // to lose it.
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
    // No Append or Next is needed here: a new list has no cursor from the start.
    EXPECT_EXIT(
        {
            PlatformSetMessageBoxHook(PrintingHook);
            PointList<PoiEntry> list;
            Current(&list);
        },
        testing::ExitedWithCode(1), kNoCursor);
}

TEST(PoiFiles, AppendingAFileCopiesItsEntriesSoTheSourceCanBeCleared) {
    PointList<PoiFile> files;
    {
        PoiFile source;
        for (int i = 0; i < 3; i++) Append(&source.entries, Entry(i));
        source.iconIndex = 17;
        // The source's cursor is set to 1, away from the end, so the checks can tell it from the
        // copy's, which ends on 2.
        Seek(&source.entries, 1);
        Append(&files, source);
        // The source is left as its owner had it.
        EXPECT_EQ(source.entries.index, 1);
        EXPECT_EQ(source.entries.count, 3);
        Clear(&source.entries);
    }
    ASSERT_EQ(files.count, 1);
    // Append left the cursor of files on the new node, so Current gives the stored copy without a
    // Seek.
    PoiFile *copy = Current(&files);
    EXPECT_EQ(copy->iconIndex, 17);
    EXPECT_EQ(copy->entries.count, 3);
    EXPECT_EQ(copy->entries.index, 2);  // the copy's cursor on its last entry
    EXPECT_EQ(copy->entries.cursor, copy->entries.tail);
    Seek(&copy->entries, 0);
    for (int i = 0; i < 3; i++) {
        const PoiEntry *e = Current(&copy->entries);
        EXPECT_EQ(e->latitude, 48.0 + i);
        EXPECT_EQ(e->longitude, 11.5 + i);
        EXPECT_EQ(std::wstring(e->name), L"Point " + std::to_wstring(i));
        EXPECT_EQ(std::wstring(e->comment), L"Comment " + std::to_wstring(i));
        Next(&copy->entries);
    }

    // A second file goes after the first; each keeps its own entries.
    PoiFile other;
    Append(&other.entries, Entry(9));
    other.iconIndex = 2;
    Append(&files, other);
    EXPECT_EQ(files.count, 2);
    EXPECT_EQ(files.index, 1);
    // The cursor has moved on to the second file, with its single entry, while head still leads to
    // the first with three.
    EXPECT_EQ(Current(&files)->entries.count, 1);
    EXPECT_EQ(files.head->payload.entries.count, 3);
    EXPECT_NE(files.head->payload.entries.head, other.entries.head);

    // Clearing the files frees every entry list with them (the leak checker would tell).
    Clear(&files);
    EXPECT_EQ(files.count, 0);
    EXPECT_EQ(files.index, -1);
    // Only the copies inside files were freed; the local file still owns its entry.
    EXPECT_EQ(other.entries.count, 1);
}

}  // namespace
