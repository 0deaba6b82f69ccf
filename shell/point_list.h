// PointList: the program's one container for variable-length data. A singly linked list of
// fixed-size payloads, copied in by value, with a built-in cursor:
//
//   Seek(&list, 0);
//   while (list.index < list.count) { Use(*Current(&list)); Next(&list); }
//
// Payloads: TrackPoint (the four track lists) and PoiFile (poiFiles), see mapview/track_point.h
// and mapview/poi_records.h (which moves a PoiFile in with an Append of its own). The lists have no lock of
// their own; trackLock guards the track lists.
//
// Nodes come from the heap, one per payload, and are freed by Clear (and when the list is
// destroyed). A failed allocation, and Current without a cursor, show a critical error and end
// the process with exit code 1.
//
// Each change stamps the list (`version`), so a reader may keep what it worked out from the
// points and know when it went stale: a stamp is never given twice, not even to another list,
// so a list cleared and refilled to the same count at the same addresses still reads as new.
// Whoever changes payloads in place calls MarkRewritten.
#pragma once
#include <cstdint>
#include <new>

// The next list stamp: one more than any given before, in any list, from any thread.
uint64_t NextPointListStamp();

template <typename Payload>
struct PointNode {
    PointNode *next;
    Payload payload;
};

template <typename Payload>
struct PointList {
    PointNode<Payload> *head = nullptr;      // first node, null when empty
    PointNode<Payload> *tail = nullptr;      // last node, null when empty
    PointNode<Payload> *previous = nullptr;  // the node before the cursor; null on the first node
    PointNode<Payload> *cursor = nullptr;    // current node; null once moved past the last
    int count = 0;                           // number of nodes
    int index = -1;                          // position of the cursor; -1 in a cleared list
    uint64_t version = 0;                    // stamp of the last change of any kind; 0: none yet
    uint64_t rewritten = 0;                  // stamp of the last Clear or MarkRewritten: the
                                             // nodes before any later appends are as they were

    PointList() = default;
    ~PointList() { Clear(this); }
    // A list owns its nodes; nothing copies a header.
    PointList(const PointList &) = delete;
    PointList &operator=(const PointList &) = delete;
};

// "Critical Error: 0x08200c01\nThe program will now exit." (no memory for a node, through the
// program's memory failure, shell/fatal_exit.h) and "Critical Error: 0x08200c02\nThe program will
// now exit." (Current without a cursor), caption "Satrova", error icon, no owner; then the
// process ends with exit code 1.
[[noreturn]] void PointListOutOfMemory();
[[noreturn]] void PointListNoCursor();

// Moves the cursor to position n (0-based). An empty list, n < 0 or n > count - 1 change nothing.
template <typename Payload>
void Seek(PointList<Payload> *list, int n) {
    if (list->count == 0 || n < 0 || n > list->count - 1) return;
    PointNode<Payload> *before = nullptr;
    PointNode<Payload> *node = list->head;
    for (int i = 0; i < n; i++) {
        before = node;
        node = node->next;
    }
    list->previous = before;
    list->cursor = node;
    list->index = n;
}

// Advances the cursor by one; after the last node the cursor is null and index = count.
template <typename Payload>
void Next(PointList<Payload> *list) {
    if (list->cursor == nullptr) return;
    list->previous = list->cursor;
    list->cursor = list->cursor->next;
    list->index++;
}

// A new last node (its payload default-made), linked in with the cursor on it.
template <typename Payload>
PointNode<Payload> *AppendNode(PointList<Payload> *list) {
    list->previous = list->tail;
    auto *node = new (std::nothrow) PointNode<Payload>();
    if (node == nullptr) PointListOutOfMemory();
    node->next = nullptr;
    if (list->tail != nullptr) list->tail->next = node;
    else list->head = node;
    list->tail = node;
    list->cursor = node;
    list->count++;
    list->index = list->count - 1;
    list->version = NextPointListStamp();
    return node;
}

// Copies the payload into a new last node and puts the cursor on it.
template <typename Payload>
void Append(PointList<Payload> *list, const Payload &payload) {
    AppendNode(list)->payload = payload;
}

// The payload under the cursor. Walking past the end and then asking is a programming error:
// callers stop at index == count.
template <typename Payload>
Payload *Current(PointList<Payload> *list) {
    if (list->count == 0 || list->cursor == nullptr) PointListNoCursor();
    return &list->cursor->payload;
}

// Frees every node from the head on and resets the header (index -1).
template <typename Payload>
void Clear(PointList<Payload> *list) {
    PointNode<Payload> *node = list->head;
    while (node != nullptr) {
        PointNode<Payload> *next = node->next;
        delete node;
        node = next;
    }
    list->head = nullptr;
    list->tail = nullptr;
    list->previous = nullptr;
    list->cursor = nullptr;
    list->count = 0;
    list->index = -1;
    list->version = list->rewritten = NextPointListStamp();
}

// After payloads were changed in place (the nodes stay where they are).
template <typename Payload>
void MarkRewritten(PointList<Payload> *list) {
    list->version = list->rewritten = NextPointListStamp();
}
