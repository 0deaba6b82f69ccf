// Image files into DIB sections: the format is told by the file's first bytes, the file is read
// whole (up to kImageFileLimit) and handed to the format's decoder.
#include "platform/image.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/gdi.h"
#include "platform/internal/gdi_surface.h"
#include "platform/internal/image_decoders.h"
#include "platform/internal/image.h"
#include "platform/kernel.h"
#include "platform/internal/paths.h"
#include "platform/internal/profile.h"

// Both sides are capped before they are multiplied, so the product stays at or below 16384 * 16384
// = 268435456 and cannot overflow. A 16384 x 1024 image lands exactly on kImagePixelLimit
// (16777216) and meets it, while 16384 x 1025 does not.
bool PlatformImageSizeAllowed(int64_t width, int64_t height) {
    if (width <= 0 || height <= 0) return false;
    if (width > kImageSideLimit || height > kImageSideLimit) return false;
    const int64_t pixels = width * height;
    return pixels <= kImagePixelLimit && pixels <= kPlatformMaxBitmapPixels;
}

PlatformImageResult PlatformDecodeImage(const uint8_t *bytes, size_t size, PlatformImage *out) {
    *out = PlatformImage{};
    // Eight bytes is the longest signature compared below, so this one check keeps all the
    // comparisons inside the buffer.
    if (bytes == nullptr || size < 8) return PlatformImageResult::Invalid;
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::memcmp(bytes, kPng, 8) == 0) return PlatformDecodePng(bytes, size, out);
    if (bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return PlatformDecodeJpeg(bytes, size, out);
    if (std::memcmp(bytes, "GIF87a", 6) == 0 || std::memcmp(bytes, "GIF89a", 6) == 0)
        return PlatformDecodeGif(bytes, size, out);
    if (bytes[0] == 'B' && bytes[1] == 'M') return PlatformDecodeBmp(bytes, size, out);
    return PlatformImageResult::Invalid;
}

namespace {

// The whole file, or false (NotFound / TooLarge / Invalid in *why).
bool ReadWholeFile(const char *hostPath, std::vector<uint8_t> *bytes, PlatformImageResult *why) {
    *why = PlatformImageResult::NotFound;
    // O_NONBLOCK keeps the open from hanging on a FIFO that has no writer. Such a path gets a
    // descriptor and is then turned away by the S_ISREG test.
    int fd = open(hostPath, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    // The check is made on the open descriptor, not on the path, so the file that is tested is the
    // file that is read.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        *why = PlatformImageResult::Invalid;
        return false;
    }
    if (static_cast<uint64_t>(st.st_size) > kImageFileLimit) {
        close(fd);
        *why = PlatformImageResult::TooLarge;
        return false;
    }
    // The buffer is sized once from fstat, so a file that grows during the loop is read only up to
    // its earlier size.
    bytes->resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < bytes->size()) {
        ssize_t n = read(fd, bytes->data() + done, bytes->size() - done);
        // A read interrupted by a signal has transferred nothing, so it is retried and not taken
        // for the end of the file.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // the file shrank under us: decode what is there
        done += static_cast<size_t>(n);
    }
    close(fd);
    // Cuts off the zero-filled tail left when the loop stopped early, so a decoder sees only bytes
    // that were read. An empty file also ends here as a success with zero bytes.
    bytes->resize(done);
    return true;
}

// Turns a decode result into the Win32 convention of a handle, or null with the last error set. An
// image over the limits is reported as a lack of memory.
HBITMAP BitmapOrError(PlatformImageResult r, const PlatformImage &image) {
    switch (r) {
    case PlatformImageResult::Ok: {
        HBITMAP bitmap = PlatformBitmapFromImage(image);
        if (bitmap == nullptr) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return bitmap;
    }
    case PlatformImageResult::NotFound: SetLastError(ERROR_FILE_NOT_FOUND); break;
    case PlatformImageResult::TooLarge: SetLastError(ERROR_NOT_ENOUGH_MEMORY); break;
    case PlatformImageResult::Invalid: SetLastError(ERROR_INVALID_DATA); break;
    }
    return nullptr;
}

}  // namespace

PlatformImageResult PlatformDecodeImageFile(const char *hostPath, PlatformImage *out) {
    *out = PlatformImage{};
    std::vector<uint8_t> bytes;
    PlatformImageResult why;
    if (!ReadWholeFile(hostPath, &bytes, &why)) return why;
    return PlatformDecodeImage(bytes.data(), bytes.size(), out);
}

HBITMAP PlatformBitmapFromImage(const PlatformImage &image) {
    // The pixel count must match the dimensions exactly, because the row copies below rely on
    // width and height alone.
    if (!PlatformImageSizeAllowed(image.width, image.height) ||
        image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
        return nullptr;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = image.width;
    info.bmiHeader.biHeight = image.height;  // bottom-up, as the program expects of a DIB
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr || bits == nullptr) return nullptr;
    const size_t w = static_cast<size_t>(image.width);
    auto *dst = static_cast<uint32_t *>(bits);
    // Image rows run top-down and the DIB is bottom-up, so the order is flipped: with height 3,
    // row 0 goes to DIB row 2 and row 2 to row 0. Rows of 32-bit pixels need no padding, so the
    // stride is simply w.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(dst + static_cast<size_t>(image.height - 1 - y) * w,
                    image.pixels.data() + static_cast<size_t>(y) * w, w * sizeof(uint32_t));
    return bitmap;
}

HBITMAP SHLoadImageFile(LPCWSTR path) {
    if (path == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    DWORD error = 0;
    std::string host = PlatformDeviceToHostPath(path, &error);
    if (host.empty()) {
        // error starts at 0, so a conversion that fails without giving a reason is reported as a
        // missing file.
        SetLastError(error ? error : ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    PlatformImage image;
    PlatformImageResult r = PlatformDecodeImageFile(host.c_str(), &image);
    return BitmapOrError(r, image);
}

HBITMAP LoadBitmapW(HINSTANCE, LPCWSTR name) {
    unsigned id = 0;
    if (name == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // This test must come before name[0] is read, since a small integer id is not a readable
    // address. Null was refused earlier because it would pass here as id 0.
    if (IS_INTRESOURCE(name)) {
        id = static_cast<unsigned>(reinterpret_cast<uintptr_t>(name));
    } else if (name[0] == L'#' && name[1] != 0) {
        for (const wchar_t *p = name + 1; *p; ++p) {
            // The range is tested before each multiplication, so id never exceeds 65535 * 10 + 9 =
            // 655359 and cannot wrap, however long the string is. Only digits get through, so
            // "#007" becomes 7 and no path characters reach the file name.
            if (*p < L'0' || *p > L'9' || id > 0xFFFF) {
                SetLastError(ERROR_FILE_NOT_FOUND);
                return nullptr;
            }
            id = id * 10 + static_cast<unsigned>(*p - L'0');
        }
    } else {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    const std::string &folder = PlatformProfile().program;
    std::string file = folder + "/bitmaps/" + std::to_string(id) + ".bmp";
    std::vector<uint8_t> bytes;
    PlatformImageResult why;
    if (!ReadWholeFile(file.c_str(), &bytes, &why)) return BitmapOrError(why, PlatformImage{});
    PlatformImage image;
    // Goes straight to the BMP decoder without looking at the signature, so another image format
    // under a .bmp name is not dispatched to its own decoder.
    PlatformImageResult r = PlatformDecodeBmp(bytes.data(), bytes.size(), &image);
    return BitmapOrError(r, image);
}
