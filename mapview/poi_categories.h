// The built-in POI categories: a file's name (up to its first '.') picks one by its code or its
// name, without regard to case, and the category's icon cell draws every point of the file.
#pragma once

enum : int { POI_CATEGORY_COUNT = 30, POI_ICON_CELLS = 31, POI_ICON_SIZE = 16 };

struct PoiCategory {
    const wchar_t *name;
    const wchar_t *code;
};

// Rows 1..30 (icon indexes); row 0 is the icon of a name that matches none.
extern const PoiCategory poiCategories[POI_CATEGORY_COUNT + 1];

// The icon index 1..30 of the first row whose code or name equals `name`, else 0.
int FindPoiCategory(const wchar_t *name);
// The icon index 1..30 of the row whose name equals `name` without regard to case, else 0 (a GPX
// waypoint's <type> or <sym>).
int FindPoiCategoryName(const wchar_t *name);
