// Image lists, the system small-icon list, and SHGetFileInfo.
#include "platform/ui/imagelist.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/files.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/ui/ui_internal.h"

// Keeps image lists as plain pixel and mask vectors in memory and makes GDI bitmaps of them just
// for the time of a draw. A handle is the list's own pointer, and membership in one registry set,
// guarded by one mutex, decides whether it is still live. Source bitmaps are read into vectors
// before that mutex is taken, then cut into images and appended. The system list is painted by
// code on small canvases, is rebuilt in place when the dpi changes, and is refused by the calls
// that add, remove or destroy. The shell lookup at the end maps a path to an index in that list.
struct PlatformImageList {
    int cx = 0, cy = 0;
    // Chooses the two-step masked draw. ImageList_AddMasked turns it on even for a list created
    // without ILC_MASK.
    bool masked = false;
    bool system = false;
    // Holds 0 wherever `transparent` is 1; the OR step in ImageList_Draw depends on that.
    std::vector<uint32_t> pixels;     // image after image, cx * cy each, 0x00RRGGBB
    std::vector<uint8_t> transparent; // 1 where the mask leaves the destination alone
    // Both vectors hold exactly count * cx * cy entries, so whatever adds or removes an image must
    // change all three together.
    int count = 0;
};

namespace {

// Limits both sides of a list image and the height of a source bitmap. A strip may be much wider,
// see ReadBitmap.
const int kMaxSide = 1024;

// Not recursive: code that holds it must not call the public functions or SystemList, which lock
// it themselves.
std::mutex &ListMutex() {
    static std::mutex m;
    return m;
}
std::unordered_set<PlatformImageList *> &Lists() {
    static std::unordered_set<PlatformImageList *> all;
    return all;
}

// Call with ListMutex held, and use the result only while it stays held. The handle is looked up
// by value and not dereferenced, so the handle of a destroyed list simply yields null.
PlatformImageList *Find(HIMAGELIST list) {
    return list && Lists().count(list) ? list : nullptr;
}

// The pixels of a bitmap (0x00RRGGBB, top-down), read through a DIB section.
bool ReadBitmap(HBITMAP bitmap, int *width, int *height, std::vector<uint32_t> *out) {
    BITMAP bm = {};
    if (!bitmap || GetObjectW(bitmap, sizeof bm, &bm) == 0 || bm.bmWidth <= 0 || bm.bmHeight <= 0) return false;
    // The width limit is larger because one bitmap may carry many images side by side.
    if (bm.bmWidth > 65536 || bm.bmHeight > kMaxSide) return false;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = bm.bmWidth;
    // A negative height makes the rows top-down, so pixel (x, y) is at y * width + x, as AddStrip
    // and the mask lookup index it.
    info.bmiHeader.biHeight = -bm.bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void *bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dib || !bits) return false;
    HDC dst = CreateCompatibleDC(nullptr);
    HDC src = CreateCompatibleDC(nullptr);
    bool ok = false;
    // Selecting `bitmap` fails while it is selected into another DC; the read then fails as a
    // whole.
    if (dst && src && SelectObject(dst, dib) && SelectObject(src, bitmap)) {
        // A 1-bpp source: 0 bits black, 1 bits white.
        SetTextColor(dst, RGB(0, 0, 0));
        SetBkColor(dst, RGB(255, 255, 255));
        ok = BitBlt(dst, 0, 0, bm.bmWidth, bm.bmHeight, src, 0, 0, SRCCOPY) != FALSE;
    }
    if (ok) {
        const uint32_t *p = static_cast<const uint32_t *>(bits);
        // Rows of 32-bit pixels have no padding, so one run of width * height values is the whole
        // picture. It must be copied before the DIB section is deleted, because `bits` goes with
        // it.
        out->assign(p, p + static_cast<size_t>(bm.bmWidth) * static_cast<size_t>(bm.bmHeight));
        *width = bm.bmWidth;
        *height = bm.bmHeight;
    }
    // The DCs go first: a bitmap still selected into a DC cannot be deleted, and the caller's
    // bitmap has to be released too.
    if (src) DeleteDC(src);
    if (dst) DeleteDC(dst);
    DeleteObject(dib);
    return ok;
}

// Cuts a strip into images of the list's size; `transparent(x, y)` decides the mask.
template <typename MaskFn>
int AddStrip(PlatformImageList *list, int w, int h, const std::vector<uint32_t> &px, MaskFn transparent) {
    // With cx = 16, a strip 40 wide gives 2 images and its last 8 columns are dropped; a strip 10
    // wide still gives 1 image, with columns 10 to 15 counted as outside.
    int images = std::max(1, w / list->cx);
    int first = list->count;
    for (int i = 0; i < images; ++i) {
        for (int y = 0; y < list->cy; ++y) {
            for (int x = 0; x < list->cx; ++x) {
                int sx = i * list->cx + x, sy = y;
                bool inside = sx < w && sy < h;
                // The top byte of a 32-bit DIB pixel carries no colour, so it is cleared before
                // the value is stored or compared with a key colour.
                uint32_t c = inside ? px[static_cast<size_t>(sy) * static_cast<size_t>(w) + static_cast<size_t>(sx)] & 0xFFFFFFu : 0;
                // Pixels beyond the bitmap become transparent. On a list without mask they are
                // drawn as black, since they are stored as 0.
                bool t = inside ? transparent(sx, sy, c) : true;
                list->pixels.push_back(t ? 0 : c);
                list->transparent.push_back(t ? 1 : 0);
            }
        }
        ++list->count;
    }
    return first;
}

// --- the system small icons, drawn once ---------------------------------------------------------

struct Canvas {
    int size;
    std::vector<uint32_t> px;
    // Same meaning as PlatformImageList::transparent, so SystemList can append it unchanged. It
    // starts at 1, and Fill clears it for each pixel it paints.
    std::vector<uint8_t> clear;
    // `clear` takes its length from `px`, which works because `px` is declared, and so
    // initialised, before it.
    explicit Canvas(int s) : size(s), px(static_cast<size_t>(s) * static_cast<size_t>(s), 0), clear(px.size(), 1) {}
    // The right and bottom edges are exclusive and the rectangle is clipped to the canvas; an
    // empty or inverted one paints nothing.
    void Fill(int l, int t, int r, int b, uint32_t c) {
        for (int y = std::max(0, t); y < std::min(size, b); ++y)
            for (int x = std::max(0, l); x < std::min(size, r); ++x) {
                px[static_cast<size_t>(y * size + x)] = c;
                clear[static_cast<size_t>(y * size + x)] = 0;
            }
    }
    // Paints the whole rectangle in the edge colour, then covers all but a border of one pixel.
    // The border stays one pixel at every icon size.
    void Box(int l, int t, int r, int b, uint32_t fill, uint32_t edge) {
        Fill(l, t, r, b, edge);
        Fill(l + 1, t + 1, r - 1, b - 1, fill);
    }
};

// Colours as stored in the pixels (0x00RRGGBB).
const uint32_t kEdge = 0x404040, kPage = 0xFFFFFF, kFolder = 0xF0C040, kFolderDark = 0xA07818,
               kLine = 0x8C8C8C, kSky = 0x4A90D8, kHill = 0x3C9A3C;

// Lays the shapes out on a 16-unit grid with u = s / 16 rounded down: s = 16 gives 1, s = 24 still
// 1, s = 32 gives 2. Right and bottom edges are measured back from s, so the shapes stretch to
// fill sizes in between.
Canvas DrawIcon(int kind, int s) {
    Canvas c(s);
    int u = std::max(1, s / 16);
    if (kind == PLATFORM_ICON_FOLDER) {
        c.Box(1 * u, 3 * u, 7 * u, 6 * u, kFolder, kFolderDark);          // the tab
        // Drawn after the tab and overlapping its lowest unit, so the tab's bottom border
        // disappears into the body.
        c.Box(1 * u, 5 * u, s - 1 * u, s - 2 * u, kFolder, kFolderDark);  // the body
        return c;
    }
    c.Box(3 * u, 1 * u, s - 3 * u, s - 1 * u, kPage, kEdge);
    c.Fill(s - 6 * u, 1 * u, s - 3 * u, 4 * u, kLine);  // the folded corner
    if (kind == PLATFORM_ICON_PICTURE) {
        c.Fill(5 * u, 5 * u, s - 5 * u, 9 * u, kSky);
        c.Fill(5 * u, 9 * u, s - 5 * u, 12 * u, kHill);
    } else if (kind == PLATFORM_ICON_TEXT) {
        for (int y = 5; y <= 11; y += 2) c.Fill(5 * u, y * u, s - 5 * u, y * u + u, kLine);
    }
    return c;
}

// Returns the one system list, whose address stays the same for the life of the process. A dpi
// change refills the same object, so handles given out earlier go on working but report a new icon
// size.
PlatformImageList *SystemList() {
    static PlatformImageList *list = nullptr;
    static int dpi = 0;
    std::lock_guard<std::mutex> lock(ListMutex());
    if (list && dpi == UiDpi()) return list;
    int s = UiScale(16);
    if (!list) {
        list = new PlatformImageList;
        list->system = true;
        Lists().insert(list);
    }
    dpi = UiDpi();
    list->cx = list->cy = s;
    list->masked = true;
    list->pixels.clear();
    list->transparent.clear();
    list->count = 0;
    // The order must follow the values of the PLATFORM_ICON_ enum (0 to 3), because IconFor
    // returns those values as indexes into this list.
    for (int kind : {PLATFORM_ICON_FOLDER, PLATFORM_ICON_FILE, PLATFORM_ICON_PICTURE, PLATFORM_ICON_TEXT}) {
        Canvas c = DrawIcon(kind, s);
        list->pixels.insert(list->pixels.end(), c.px.begin(), c.px.end());
        list->transparent.insert(list->transparent.end(), c.clear.begin(), c.clear.end());
        ++list->count;
    }
    return list;
}

// Compares the last characters one by one: for "a.BMP" and ".bmp" it starts at index 1. A name
// shorter than the extension does not match.
bool EndsWithNoCase(const std::wstring &name, const wchar_t *ext) {
    size_t n = std::wcslen(ext);
    if (name.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (std::towlower(static_cast<wint_t>(name[name.size() - n + i])) != std::towlower(static_cast<wint_t>(ext[i]))) return false;
    }
    return true;
}

// The folder test comes first, so a folder named "x.png" still gets the folder icon.
int IconFor(const std::wstring &path, bool folder) {
    if (folder) return PLATFORM_ICON_FOLDER;
    for (const wchar_t *e : {L".bmp", L".jpg", L".gif", L".png"})
        if (EndsWithNoCase(path, e)) return PLATFORM_ICON_PICTURE;
    for (const wchar_t *e : {L".log", L".csv", L".txt"})
        if (EndsWithNoCase(path, e)) return PLATFORM_ICON_TEXT;
    return PLATFORM_ICON_FILE;
}

}  // namespace

// The initial and grow counts are ignored, since the vectors grow by themselves. Of the flags,
// just ILC_MASK has an effect; pixels are kept as 32-bit values whatever colour depth is asked
// for.
HIMAGELIST ImageList_Create(int width, int height, UINT flags, int, int) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    PlatformImageList *list = new PlatformImageList;
    list->cx = width;
    list->cy = height;
    list->masked = (flags & ILC_MASK) != 0;
    std::lock_guard<std::mutex> lock(ListMutex());
    Lists().insert(list);
    return list;
}

// Leaves the registry before the memory is freed, under the same lock, so a second destroy of the
// handle returns FALSE.
BOOL ImageList_Destroy(HIMAGELIST handle) {
    std::lock_guard<std::mutex> lock(ListMutex());
    PlatformImageList *list = Find(handle);
    if (!list || list->system) return FALSE;
    Lists().erase(list);
    delete list;
    return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST handle) {
    std::lock_guard<std::mutex> lock(ListMutex());
    PlatformImageList *list = Find(handle);
    return list ? list->count : 0;
}

// On failure the outputs are left untouched, so callers should preset them.
BOOL ImageList_GetIconSize(HIMAGELIST handle, int *width, int *height) {
    std::lock_guard<std::mutex> lock(ListMutex());
    PlatformImageList *list = Find(handle);
    if (!list || !width || !height) return FALSE;
    *width = list->cx;
    *height = list->cy;
    return TRUE;
}

// Both bitmaps are read before the lock is taken, which keeps GDI work out of it; the handle is
// therefore checked only afterwards.
int ImageList_Add(HIMAGELIST handle, HBITMAP image, HBITMAP mask) {
    int w = 0, h = 0, mw = 0, mh = 0;
    std::vector<uint32_t> px, mpx;
    if (!ReadBitmap(image, &w, &h, &px)) return -1;
    // A mask that cannot be read counts as no mask: the images are still added, fully opaque
    // inside the bitmap.
    bool haveMask = mask && ReadBitmap(mask, &mw, &mh, &mpx);
    std::lock_guard<std::mutex> lock(ListMutex());
    PlatformImageList *list = Find(handle);
    if (!list || list->system) return -1;
    return AddStrip(list, w, h, px, [&](int x, int y, uint32_t) {
        // Where the mask is smaller than the image, the uncovered part stays opaque.
        if (!haveMask || !list->masked || x >= mw || y >= mh) return false;
        return (mpx[static_cast<size_t>(y) * static_cast<size_t>(mw) + static_cast<size_t>(x)] & 0xFFFFFFu) != 0;
    });
}

// The key is the colour with red and blue swapped into pixel order: RGB(255, 0, 128) is the
// COLORREF 0x008000FF and becomes 0xFF0080. The match is exact, so a nearly equal shade stays
// visible.
int ImageList_AddMasked(HIMAGELIST handle, HBITMAP image, COLORREF transparent) {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    if (!ReadBitmap(image, &w, &h, &px)) return -1;
    // COLORREF is 0x00BBGGRR, the pixels 0x00RRGGBB.
    uint32_t key = (static_cast<uint32_t>(GetRValue(transparent)) << 16) |
                   (static_cast<uint32_t>(GetGValue(transparent)) << 8) | GetBValue(transparent);
    std::lock_guard<std::mutex> lock(ListMutex());
    PlatformImageList *list = Find(handle);
    if (!list || list->system) return -1;
    // Images added before this keep the mask bytes they were stored with, so turning the mask on
    // does not punch holes in them.
    list->masked = true;
    return AddStrip(list, w, h, px, [&](int, int, uint32_t c) { return c == key; });
}

// Removing one image moves every later one down by one index, so indexes the caller has stored
// must be adjusted.
BOOL ImageList_Remove(HIMAGELIST handle, int index) {
    std::lock_guard<std::mutex> lock(ListMutex());
    PlatformImageList *list = Find(handle);
    if (!list || list->system || index < -1 || index >= list->count) return FALSE;
    if (index == -1) {
        list->pixels.clear();
        list->transparent.clear();
        list->count = 0;
        return TRUE;
    }
    // Entries per image. For 16 x 16 this is 256, and index 2 erases entries 512 to 767 from both
    // vectors.
    size_t n = static_cast<size_t>(list->cx) * static_cast<size_t>(list->cy);
    list->pixels.erase(list->pixels.begin() + static_cast<std::ptrdiff_t>(n * static_cast<size_t>(index)),
                       list->pixels.begin() + static_cast<std::ptrdiff_t>(n * static_cast<size_t>(index + 1)));
    list->transparent.erase(list->transparent.begin() + static_cast<std::ptrdiff_t>(n * static_cast<size_t>(index)),
                            list->transparent.begin() + static_cast<std::ptrdiff_t>(n * static_cast<size_t>(index + 1)));
    --list->count;
    return TRUE;
}

// Copies the image and its mask out under the lock and does all GDI work after releasing it, so
// another thread may change or destroy the list meanwhile. The style argument is ignored: a masked
// list is drawn through its mask even with ILD_NORMAL.
BOOL ImageList_Draw(HIMAGELIST handle, int index, HDC dc, int x, int y, UINT) {
    int cx, cy;
    std::vector<uint32_t> image;
    std::vector<uint32_t> mask;
    bool masked;
    {
        std::lock_guard<std::mutex> lock(ListMutex());
        PlatformImageList *list = Find(handle);
        if (!list || index < 0 || index >= list->count || !dc) return FALSE;
        cx = list->cx;
        cy = list->cy;
        masked = list->masked;
        size_t n = static_cast<size_t>(cx) * static_cast<size_t>(cy);
        size_t at = n * static_cast<size_t>(index);
        image.assign(list->pixels.begin() + static_cast<std::ptrdiff_t>(at),
                     list->pixels.begin() + static_cast<std::ptrdiff_t>(at + n));
        mask.resize(n);
        for (size_t i = 0; i < n; ++i) mask[i] = list->transparent[at + i] ? 0xFFFFFFu : 0;
    }
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = cx;
    info.bmiHeader.biHeight = -cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void *imageBits = nullptr, *maskBits = nullptr;
    HBITMAP imageDib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &imageBits, nullptr, 0);
    HBITMAP maskDib = masked ? CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &maskBits, nullptr, 0) : nullptr;
    HDC src = CreateCompatibleDC(nullptr);
    bool ok = imageDib && imageBits && src && (!masked || (maskDib && maskBits));
    if (ok) {
        std::copy(image.begin(), image.end(), static_cast<uint32_t *>(imageBits));
        if (masked) {
            std::copy(mask.begin(), mask.end(), static_cast<uint32_t *>(maskBits));
            // The mask keeps the destination where it is white, the image adds the rest.
            SelectObject(src, maskDib);
            // ANDing with white keeps a destination pixel and with black clears it; the OR that
            // follows then puts the image colour into the cleared ones. Over 0x123456, a
            // transparent pixel leaves 0x123456, an opaque 0xF0C040 gives 0 | 0xF0C040. The order
            // of the two blits matters.
            BitBlt(dc, x, y, cx, cy, src, 0, 0, SRCAND);
            SelectObject(src, imageDib);
            BitBlt(dc, x, y, cx, cy, src, 0, 0, SRCPAINT);
        } else {
            SelectObject(src, imageDib);
            BitBlt(dc, x, y, cx, cy, src, 0, 0, SRCCOPY);
        }
    }
    // Deleting the DC first releases the bitmap selected into it, which could not be deleted
    // otherwise.
    if (src) DeleteDC(src);
    if (imageDib) DeleteObject(imageDib);
    if (maskDib) DeleteObject(maskDib);
    return ok ? TRUE : FALSE;
}

HIMAGELIST PlatformSystemSmallIcons() { return SystemList(); }

// `info` may be null when the caller wants just the return value, such as the list handle; its
// size is checked only when it is given.
uintptr_t SHGetFileInfo(LPCWSTR path, DWORD attributes, SHFILEINFOW *info, UINT infoSize, UINT flags) {
    if (!path || (info && infoSize < sizeof(SHFILEINFOW))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::wstring p(path, UiBoundedLength(path, MAX_PATH * 4));
    bool folder;
    if (flags & SHGFI_USEFILEATTRIBUTES) {
        folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    } else {
        DWORD a = GetFileAttributesW(path);
        // Returns before `info` is written, so a failed lookup leaves the caller's record as it
        // was.
        if (a == INVALID_FILE_ATTRIBUTES) return 0;
        folder = (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
    }
    if (info) {
        *info = SHFILEINFOW{};
        info->iIcon = IconFor(p, folder);
        if (flags & SHGFI_ATTRIBUTES) info->dwAttributes = folder ? static_cast<DWORD>(SFGAO_FOLDER) : 0u;
        if (flags & SHGFI_DISPLAYNAME) {
            std::wstring name = p;
            while (name.size() > 1 && name.back() == L'\\') name.pop_back();
            // The part after the last backslash, once trailing ones are gone: "\Docs\a.txt" gives
            // "a.txt" and "\Docs\" gives "Docs". The length tests keep a lone "\" as it is instead
            // of making it empty.
            size_t slash = name.rfind(L'\\');
            if (slash != std::wstring::npos && name.size() > 1) name = name.substr(slash + 1);
            UiCopyText(name, info->szDisplayName, MAX_PATH);
        }
        if (flags & SHGFI_TYPENAME) UiCopyText(folder ? L"Folder" : L"File", info->szTypeName, 80);
    }
    if (flags & SHGFI_SYSICONINDEX) return reinterpret_cast<uintptr_t>(SystemList());
    return 1;
}
