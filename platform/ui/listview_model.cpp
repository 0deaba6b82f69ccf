// The list view's data model.
#include "platform/ui/listview_model.h"

#include <algorithm>
#include <cwctype>

namespace {

// Holds a list view's rows in a vector and answers every request by row index, without calling the
// window itself. Focus and selection are bits in each row's state, and UiLvSetState settles which
// row keeps them and returns the differences for its caller. Inserts, deletes and clears advance
// the generation, by which UiLvSort notices that its callback changed the rows. The page size is
// not stored: the scrolling functions take it as an argument and adjust the top row.
const std::wstring kEmpty;

bool Valid(const UiListModel &m, int row) { return row >= 0 && row < UiLvCount(m); }

// Merge sort of index runs; only ever reads inside the vectors, whatever the comparisons say.
void MergeSort(std::vector<int> &order, std::vector<int> &scratch, size_t lo, size_t hi,
               const std::function<int(int, int)> &compare) {
    if (hi - lo < 2) return;
    size_t mid = lo + (hi - lo) / 2;
    MergeSort(order, scratch, lo, mid, compare);
    MergeSort(order, scratch, mid, hi, compare);
    size_t a = lo, b = mid, out = lo;
    while (a < mid && b < hi) {
        // Take from the right run only when it is strictly smaller: equal rows keep their order.
        if (compare(order[b], order[a]) < 0) scratch[out++] = order[b++];
        else scratch[out++] = order[a++];
    }
    while (a < mid) scratch[out++] = order[a++];
    while (b < hi) scratch[out++] = order[b++];
    // The caller's merge reads its two runs from order, so the merged run must be back there
    // before returning.
    std::copy(scratch.begin() + static_cast<std::ptrdiff_t>(lo),
              scratch.begin() + static_cast<std::ptrdiff_t>(hi),
              order.begin() + static_cast<std::ptrdiff_t>(lo));
}

}  // namespace

// When one text is a prefix of the other, the shorter sorts first: "ab" before "ABC".
int UiLvCompareNoCase(const std::wstring &a, const std::wstring &b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        wint_t x = std::towlower(static_cast<wint_t>(a[i])), y = std::towlower(static_cast<wint_t>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

int UiLvCount(const UiListModel &m) { return static_cast<int>(m.rows.size()); }

// The reference points into the model, so it holds only until the rows change; a bad row or column
// gives the shared empty string.
const std::wstring &UiLvText(const UiListModel &m, int row, int column) {
    if (!Valid(m, row) || column < 0) return kEmpty;
    const UiLvRow &r = m.rows[static_cast<size_t>(row)];
    return static_cast<size_t>(column) < r.cells.size() ? r.cells[static_cast<size_t>(column)] : kEmpty;
}

int UiLvInsert(UiListModel &m, int index, UiLvRow row) {
    if (row.cells.empty()) row.cells.emplace_back();
    int n = UiLvCount(m);
    int at = std::max(0, std::min(index, n));
    if (m.sortOrder != 0) {
        auto after = [&](int i) {
            return UiLvCompareNoCase(m.rows[static_cast<size_t>(i)].cells[0], row.cells[0]) * m.sortOrder > 0;
        };
        if (m.inOrder) {
            // The rows sorting after the new one form the tail: the new row goes where it starts.
            int lo = 0, hi = n;
            while (lo < hi) {
                int mid = lo + (hi - lo) / 2;
                if (after(mid)) hi = mid;
                else lo = mid + 1;
            }
            at = lo;
        } else {
            at = 0;
            while (at < n && !after(at)) ++at;
        }
    } else {
        m.inOrder = false;
    }
    // A new row takes focus or selection only if it says so, and then alone.
    UINT state = row.state;
    row.state = 0;
    m.rows.insert(m.rows.begin() + at, std::move(row));
    ++m.generation;
    if (state) UiLvSetState(m, at, state, state);
    return at;
}

void UiLvSetText(UiListModel &m, int row, int column, const std::wstring &text) {
    if (!Valid(m, row) || column < 0) return;
    std::vector<std::wstring> &cells = m.rows[static_cast<size_t>(row)].cells;
    if (cells.size() <= static_cast<size_t>(column)) cells.resize(static_cast<size_t>(column) + 1);
    if (column == 0 && cells[0] != text) m.inOrder = false;
    cells[static_cast<size_t>(column)] = text;
}

bool UiLvDelete(UiListModel &m, int row) {
    if (!Valid(m, row)) return false;
    m.rows.erase(m.rows.begin() + row);
    ++m.generation;
    // Keeps the same rows in view when one above them goes; the top is not clamped to the new
    // count here.
    if (m.top > row) --m.top;
    return true;
}

void UiLvClear(UiListModel &m) {
    m.rows.clear();
    m.top = 0;
    m.inOrder = true;
    ++m.generation;
}

std::vector<UiLvChange> UiLvSetState(UiListModel &m, int row, UINT state, UINT mask) {
    std::vector<UiLvChange> changes;
    if (row != -1 && !Valid(m, row)) return changes;
    std::vector<UINT> before;
    // Taken for all rows, since setting one row can clear bits on others and those changes are
    // reported too.
    for (const UiLvRow &r : m.rows) before.push_back(r.state);
    int first = row == -1 ? 0 : row, last = row == -1 ? UiLvCount(m) - 1 : row;
    for (int i = first; i <= last; ++i) {
        UINT &s = m.rows[static_cast<size_t>(i)].state;
        s = (s & ~mask) | (state & mask);
    }
    // One focused row; with single selection one selected row: the one just set wins.
    for (UINT bit : {static_cast<UINT>(LVIS_FOCUSED), static_cast<UINT>(LVIS_SELECTED)}) {
        if (bit == LVIS_SELECTED && !m.singleSel) continue;
        if (!(mask & bit) || !(state & bit)) continue;
        // When every row is set at once, the last one keeps the bit.
        int keep = row == -1 ? last : row;
        for (int i = 0; i < UiLvCount(m); ++i) {
            if (i != keep) m.rows[static_cast<size_t>(i)].state &= ~bit;
        }
    }
    for (int i = 0; i < UiLvCount(m); ++i) {
        UINT now = m.rows[static_cast<size_t>(i)].state;
        if (now != before[static_cast<size_t>(i)]) changes.push_back({i, before[static_cast<size_t>(i)], now});
    }
    return changes;
}

int UiLvNext(const UiListModel &m, int start, UINT flags) {
    UINT want = 0;
    if (flags & LVNI_SELECTED) want |= LVIS_SELECTED;
    if (flags & LVNI_FOCUSED) want |= LVIS_FOCUSED;
    // With neither flag given, want is 0 and the next row matches whatever its state.
    for (int i = std::max(0, start + 1); i < UiLvCount(m); ++i) {
        if ((m.rows[static_cast<size_t>(i)].state & want) == want) return i;
    }
    return -1;
}

int UiLvFindText(const UiListModel &m, int start, const std::wstring &text, bool partial, bool wrap) {
    int n = UiLvCount(m);
    if (n == 0) return -1;
    int from = std::max(-1, std::min(start, n - 1));
    // With 5 rows and start 3, wrapping visits 4, 0, 1, 2 and finally 3 itself; without it only 4.
    int steps = wrap ? n : n - 1 - from;
    for (int k = 1; k <= steps; ++k) {
        int i = (from + k) % n;
        const std::wstring &t = m.rows[static_cast<size_t>(i)].cells[0];
        bool match = partial ? (t.size() >= text.size() && UiLvCompareNoCase(t.substr(0, text.size()), text) == 0)
                             : UiLvCompareNoCase(t, text) == 0;
        if (match) return i;
    }
    return -1;
}

int UiLvFindParam(const UiListModel &m, int start, LPARAM param, bool wrap) {
    int n = UiLvCount(m);
    if (n == 0) return -1;
    int from = std::max(-1, std::min(start, n - 1));
    int steps = wrap ? n : n - 1 - from;
    for (int k = 1; k <= steps; ++k) {
        int i = (from + k) % n;
        if (m.rows[static_cast<size_t>(i)].param == param) return i;
    }
    return -1;
}

bool UiLvSort(UiListModel &m, const std::function<int(int, int)> &compare) {
    size_t n = m.rows.size();
    unsigned generation = m.generation;
    std::vector<int> order(n), scratch(n);
    for (size_t i = 0; i < n; ++i) order[i] = static_cast<int>(i);
    MergeSort(order, scratch, 0, n, compare);
    if (m.generation != generation || m.rows.size() != n) return false;
    std::vector<UiLvRow> sorted;
    sorted.reserve(n);
    for (int i : order) sorted.push_back(std::move(m.rows[static_cast<size_t>(i)]));
    m.rows = std::move(sorted);
    m.inOrder = false;
    return true;
}

void UiLvClampTop(UiListModel &m, int page) {
    // Ten rows on a page of 4 allow a top of at most 6, which leaves no blank space below the last
    // row.
    int most = std::max(0, UiLvCount(m) - std::max(page, 1));
    m.top = std::max(0, std::min(m.top, most));
}

void UiLvEnsureVisible(UiListModel &m, int row, int page) {
    if (!Valid(m, row)) return;
    // A page of 0 would otherwise put the top one past the wanted row.
    page = std::max(page, 1);
    if (row < m.top) m.top = row;
    if (row >= m.top + page) m.top = row - page + 1;
    UiLvClampTop(m, page);
}
