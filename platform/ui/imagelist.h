// Image lists: equal-sized images kept side by side with a transparency mask, drawn by index;
// and the system's small-icon list with folder and file icons (SHGetFileInfo).
//
// Handles are checked: a destroyed list fails every call. The system list cannot be destroyed.
#pragma once
#include "platform/types.h"

enum : UINT {
    ILC_MASK = 0x0001, ILC_COLOR = 0x0000, ILC_COLOR4 = 0x0004, ILC_COLOR8 = 0x0008,
    ILC_COLOR16 = 0x0010, ILC_COLOR24 = 0x0018, ILC_COLOR32 = 0x0020,
};
enum : UINT { ILD_NORMAL = 0x0000, ILD_TRANSPARENT = 0x0001, ILD_MASK = 0x0010 };
#define CLR_NONE 0xFFFFFFFFu
#define CLR_DEFAULT 0xFF000000u

// An empty list of width x height images (1 x 1 at least; at most 1024 x 1024). Null on failure.
HIMAGELIST ImageList_Create(int width, int height, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int *width, int *height);
// Adds as many images as fit in the bitmap's width (at least one). `mask` (optional, may be
// null) marks transparent pixels where it is white (non-black). Returns the first new index, -1
// on failure. The bitmaps stay the caller's.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
// The same, with every pixel of colour `transparent` left out.
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF transparent);
BOOL ImageList_Remove(HIMAGELIST list, int index);  // -1 removes all
// Draws image `index` with its top-left at (x, y); masked pixels leave the destination alone
// unless ILD_NORMAL is drawn on a list without mask. FALSE for a bad index.
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);

// --- The shell's file information ------------------------------------------------------------
enum : UINT {
    SHGFI_LARGEICON = 0x0000, SHGFI_SMALLICON = 0x0001, SHGFI_USEFILEATTRIBUTES = 0x0010,
    SHGFI_ICON = 0x0100, SHGFI_DISPLAYNAME = 0x0200, SHGFI_TYPENAME = 0x0400,
    SHGFI_ATTRIBUTES = 0x0800, SHGFI_SYSICONINDEX = 0x4000,
};
enum : DWORD { SFGAO_FOLDER = 0x20000000u };
struct SHFILEINFOW {
    HICON hIcon;             // always null: icons come through the image list
    int iIcon;               // index in the system small-icon list
    DWORD dwAttributes;      // SFGAO_FOLDER for a folder (SHGFI_ATTRIBUTES)
    wchar_t szDisplayName[MAX_PATH];
    wchar_t szTypeName[80];
};
typedef SHFILEINFOW SHFILEINFO;
// Indexes of the system small-icon list.
enum : int {
    PLATFORM_ICON_FOLDER = 0, PLATFORM_ICON_FILE = 1, PLATFORM_ICON_PICTURE = 2,
    PLATFORM_ICON_TEXT = 3,
};
// Describes the device path `path`: with SHGFI_USEFILEATTRIBUTES from `attributes`
// (FILE_ATTRIBUTE_DIRECTORY or not) without looking at the disk, else from the file itself
// (0 when it cannot be read). The icon is the folder's for folders, a picture for .bmp .jpg .gif
// .png, a text page for .log .csv .txt and a plain page otherwise. With SHGFI_SYSICONINDEX the
// result is the system small-icon list (a HIMAGELIST cast to DWORD_PTR), else nonzero on success.
uintptr_t SHGetFileInfo(LPCWSTR path, DWORD attributes, SHFILEINFOW *info, UINT infoSize,
                        UINT flags);
inline uintptr_t SHGetFileInfoW(LPCWSTR path, DWORD attributes, SHFILEINFOW *info, UINT infoSize,
                                UINT flags) {
    return SHGetFileInfo(path, attributes, info, infoSize, flags);
}
// The system small-icon list (the same handle SHGetFileInfo returns).
HIMAGELIST PlatformSystemSmallIcons();
