/*
 * Finds a category by scanning a fixed table and returns the row number, which is also the icon
 * index. Both scans start at row 1, which leaves 0 free to mean no match or a null name. They
 * share one comparison, so they differ only in whether a code is accepted as well as a name.
 */
#include "mapview/poi_categories.h"

// The spellings are the program's own, "Informaion" included: files are named after them.
const PoiCategory poiCategories[POI_CATEGORY_COUNT + 1] = {
    {L"", L""},
    {L"Swimming Area", L"00163"},
    {L"Post Office", L"08214"},
    {L"Drinking Water", L"00153"},
    {L"Bank", L"00006"},
    {L"Medical Facility", L"00156"},
    {L"Informaion", L"00157"},
    {L"Danger Area", L"00014"},
    {L"Parking Area", L"00158"},
    {L"Tunnel", L"08243"},
    {L"Forest", L"08245"},
    {L"Bridge", L"08233"},
    {L"Car Repair", L"08207"},
    {L"Car", L"00170"},
    {L"Cemetery", L"08235"},
    {L"Bar", L"00013"},
    {L"Military", L"08241"},
    {L"Restaurant", L"00011"},
    {L"Church", L"08236"},
    {L"Gas Station", L"00008"},
    {L"Tall Tower", L"16391"},
    {L"Airport", L"16384"},
    {L"Heliport", L"16388"},
    {L"Short Tower", L"16392"},
    {L"Fishing Area", L"00007"},
    {L"Telephone", L"00155"},
    {L"Fast Food", L"08208"},
    {L"Beach", L"08244"},
    {L"Shopping Center", L"00172"},
    {L"Waypoint", L"00018"},
    {L"Park", L"00159"},
};

namespace {

// Folds only A to Z, so any other letter must match exactly.
wchar_t Fold(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

bool SameIgnoringCase(const wchar_t *a, const wchar_t *b) {
    for (; *a && *b; a++, b++) {
        if (Fold(*a) != Fold(*b)) return false;
    }
    // Equal only if both strings ended together: "Car" against "Car Repair" compares the
    // terminator with a space and fails.
    return *a == *b;
}

}  // namespace

int FindPoiCategory(const wchar_t *name) {
    if (name == nullptr) return 0;
    for (int i = 1; i <= POI_CATEGORY_COUNT; i++) {
        // Both "00170" and "car" give 13.
        if (SameIgnoringCase(name, poiCategories[i].code) || SameIgnoringCase(name, poiCategories[i].name)) return i;
    }
    return 0;
}

int FindPoiCategoryName(const wchar_t *name) {
    if (name == nullptr) return 0;
    for (int i = 1; i <= POI_CATEGORY_COUNT; i++) {
        if (SameIgnoringCase(name, poiCategories[i].name)) return i;
    }
    return 0;
}
