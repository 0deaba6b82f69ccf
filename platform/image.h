// Image files into bitmaps: SHLoadImageFile for map images and LoadBitmapW for the program's
// numbered bitmaps.
//
// Readers: BMP (our own strict reader: 1, 4, 8, 24 and 32 bits, BI_RGB and BI_BITFIELDS, bottom-up
// and top-down), JPEG (libjpeg-turbo), GIF (giflib, the first frame) and PNG (libpng, alpha
// composited over white). The format is told by the file's first bytes, not its name.
// An image above kImagePixelLimit pixels, or wider or taller than kImageSideLimit, is refused from
// its header before any pixel memory is taken. A truncated, corrupt, empty or unknown file gives
// null: never a crash, a hang or unbounded memory.
#pragma once
#include "platform/types.h"

#include <cstddef>
#include <cstdint>

inline constexpr int64_t kImagePixelLimit = 4096 * 4096;  // 16 M pixels, 64 MB as 32-bit pixels
inline constexpr int kImageSideLimit = 16384;

#ifndef MAKEINTRESOURCEW
#define MAKEINTRESOURCEW(id) (reinterpret_cast<LPWSTR>(static_cast<uintptr_t>(static_cast<WORD>(id))))
#endif
#ifndef MAKEINTRESOURCE
#define MAKEINTRESOURCE MAKEINTRESOURCEW
#endif
#ifndef IS_INTRESOURCE
#define IS_INTRESOURCE(p) ((reinterpret_cast<uintptr_t>(p) >> 16) == 0)
#endif

// Loads a BMP, JPG, GIF or PNG file (a device path such as L"\\My Documents\\harbour.jpg") into
// a 32 bits-per-pixel DIB section, bottom-up, whose size GetObjectW reads. Null on any failure
// (GetLastError: ERROR_FILE_NOT_FOUND, ERROR_NOT_ENOUGH_MEMORY for an image above the limit,
// ERROR_INVALID_DATA for a file that does not decode).
HBITMAP SHLoadImageFile(LPCWSTR path);

// The program's bitmap resource `MAKEINTRESOURCE(id)`: the BMP file "<program>/bitmaps/<id>.bmp"
// of the device profile's program folder, as a DIB section. Null when there is no such file or it
// does not decode. The instance is not used (the program has one module).
HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name);

enum : DWORD { ERROR_INVALID_DATA = 13 };
