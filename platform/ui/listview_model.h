// Platform-internal: the rows, columns, states and scrolling of a list view, as a pure model.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/listview.h"

struct UiLvRow {
    std::vector<std::wstring> cells;  // cells[0] is the row's text
    int image = -1;
    LPARAM param = 0;
    UINT state = 0;                   // LVIS_*
};
struct UiLvColumn {
    int fmt = LVCFMT_LEFT;
    int width = 0;
    std::wstring text;
};
struct UiListModel {
    std::vector<UiLvRow> rows;
    std::vector<UiLvColumn> columns;
    int top = 0;                      // first row shown
    bool singleSel = true;
    int sortOrder = 0;                // 1 ascending, -1 descending (by text, ignoring case), 0 none
    bool inOrder = true;              // with sortOrder, the rows are known to be in its order
                                      // (a custom sort or a changed text may have broken it)
    unsigned generation = 0;          // changes with every insert or delete
};

// A state change of one row, for LVN_ITEMCHANGED.
struct UiLvChange {
    int row;
    UINT oldState;
    UINT newState;
};

int UiLvCount(const UiListModel &m);
const std::wstring &UiLvText(const UiListModel &m, int row, int column);
// Inserts at `index` (clamped; a sorted list puts the row in order). Returns the row's index.
// A sorted list puts the row before the first row that sorts after it; while the rows are in
// order that place is found by halving, so filling a list costs n log n.
int UiLvInsert(UiListModel &m, int index, UiLvRow row);
// Sets a cell's text (the row's cells grow to hold `column`).
void UiLvSetText(UiListModel &m, int row, int column, const std::wstring &text);
bool UiLvDelete(UiListModel &m, int row);
void UiLvClear(UiListModel &m);
// Sets the `mask` bits of `row`'s state (-1: every row) to those of `state`. With single
// selection a newly selected row deselects the others; focus is on one row at most.
std::vector<UiLvChange> UiLvSetState(UiListModel &m, int row, UINT state, UINT mask);
// The first row after `start` (-1: from the top) having all LVNI_SELECTED / LVNI_FOCUSED bits
// asked for, -1 if none.
int UiLvNext(const UiListModel &m, int start, UINT flags);
// Rows whose column-0 text equals `text` ignoring case (or starts with it, `partial`), after
// `start`, going round to the top with `wrap`; -1 if none.
int UiLvFindText(const UiListModel &m, int start, const std::wstring &text, bool partial, bool wrap);
int UiLvFindParam(const UiListModel &m, int start, LPARAM param, bool wrap);
// Stable sort by `compare(a, b)` (row indexes before the sort; < 0 puts a first). The rows are
// not touched until the comparisons are over; when the model changed meanwhile (the callback
// inserted or deleted rows), the order is left as it is. Returns whether it sorted.
bool UiLvSort(UiListModel &m, const std::function<int(int, int)> &compare);
// Scrolling: the top row kept so the page shows rows; `row` brought into the page.
void UiLvClampTop(UiListModel &m, int page);
void UiLvEnsureVisible(UiListModel &m, int row, int page);
// Compares texts ignoring case, as the sorted styles and the finds do.
int UiLvCompareNoCase(const std::wstring &a, const std::wstring &b);
