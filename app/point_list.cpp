/*
 * Holds the parts of PointList that are not templates: the two fatal exits and the Append for
 * PoiFile. That payload contains a list of its own, which cannot be assigned, so its entries are
 * appended one by one to the new node.
 */
#include "app/point_list.h"

#include <cstdlib>

#include "mapview/poi_records.h"
#include "platform/win.h"
#include "resources/failure_texts.h"
#include "resources/program_resources.h"

namespace {

// Never returns, so callers may use the pointer they tested without another check.
[[noreturn]] void CriticalError(const wchar_t *text) {
    MessageBoxW(nullptr, text, kProgramCaption, MB_OK | MB_ICONERROR);
    std::exit(1);
}

}  // namespace

void PointListOutOfMemory() { CriticalError(kPointListNoMemory); }

void PointListNoCursor() { CriticalError(kPointListNoCursor); }

void Append(PointList<PoiFile> *list, const PoiFile &file) {
    list->previous = list->tail;
    auto *node = new (std::nothrow) PointNode<PoiFile>();
    if (node == nullptr) PointListOutOfMemory();
    node->next = nullptr;
    // The source's own cursor is left where its owner put it.
    for (const PointNode<PoiEntry> *entry = file.entries.head; entry != nullptr; entry = entry->next)
        Append(&node->payload.entries, entry->payload);
    // Fields are copied singly here, so a new PoiFile field needs its own line.
    node->payload.iconIndex = file.iconIndex;
    if (list->tail != nullptr) list->tail->next = node;
    else list->head = node;
    list->tail = node;
    list->cursor = node;
    list->count++;
    list->index = list->count - 1;
}
