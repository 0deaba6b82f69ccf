// Image files into DIB sections: the format is told by the file's first bytes, the file is read
// whole (up to kImageFileLimit) and handed to the format's decoder.
#include "platform/image.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/gdi.h"
#include "platform/internal/gdi_surface.h"
#include "platform/internal/image_decoders.h"
#include "platform/internal/failure_cause.h"
#include "platform/internal/image.h"
#include "platform/kernel.h"
#include "platform/internal/paths.h"
#include "platform/internal/profile.h"

// Writes the failure cause itself on each refusal, so a caller needs only the bool. The sides are
// 64-bit, so a caller can pass header values without narrowing them first.
bool PlatformImageSizeAllowed(int64_t width, int64_t height) {
    const std::string size = std::to_string(width) + " \u00d7 " + std::to_string(height) + " pixels";
    if (width <= 0 || height <= 0) {
        PlatformSetFailureCause(size + " is no picture");
        return false;
    }
    // The sides are bounded before they are multiplied, so the pixel count below is computed only
    // from sides already within the limit.
    if (width > kImageSideLimit || height > kImageSideLimit) {
        PlatformSetFailureCause(size + " is over the " + std::to_string(kImageSideLimit) + "-pixel side limit");
        return false;
    }
    const int64_t pixels = width * height;
    if (pixels <= kImagePixelLimit && pixels <= kPlatformMaxBitmapPixels) return true;
    PlatformSetFailureCause(size + " is over the 4096 \u00d7 4096 limit");
    return false;
}

// Picks the decoder from the leading bytes alone; the file name plays no part. *out is reset
// first, so a failed call leaves no earlier picture in it.
PlatformImageResult PlatformDecodeImage(const uint8_t *bytes, size_t size, PlatformImage *out) {
    *out = PlatformImage{};
    // Eight bytes is the longest signature compared below, so this one test covers every read of
    // the header here.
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
    // O_NONBLOCK keeps open from hanging on a FIFO without a writer; the fstat check then turns
    // away whatever is not a regular file.
    int fd = open(hostPath, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        *why = PlatformImageResult::Invalid;
        return false;
    }
    // Tested before the resize, so an oversized file is refused without allocating a buffer for
    // it.
    if (static_cast<uint64_t>(st.st_size) > kImageFileLimit) {
        close(fd);
        *why = PlatformImageResult::TooLarge;
        return false;
    }
    // The size is taken once; bytes appended to the file after fstat are not read. An empty file
    // skips the loop and returns true with no bytes, which PlatformDecodeImage then reports as
    // Invalid.
    bytes->resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < bytes->size()) {
        ssize_t n = read(fd, bytes->data() + done, bytes->size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // the file shrank under us: decode what is there
        done += static_cast<size_t>(n);
    }
    close(fd);
    // Drops the unread tail. Otherwise its zero fill would pass for file content in the decoder
    // and in Truncated, which looks at the last bytes.
    bytes->resize(done);
    return true;
}

// Turns a decode result into the Win32 convention of a handle, or null plus a last error. The
// image is looked at only for Ok, so callers with a failed result may pass an empty one.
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

// Reports through the result code only; unlike SHLoadImageFile it sets no last error.
PlatformImageResult PlatformDecodeImageFile(const char *hostPath, PlatformImage *out) {
    *out = PlatformImage{};
    std::vector<uint8_t> bytes;
    PlatformImageResult why;
    if (!ReadWholeFile(hostPath, &bytes, &why)) return why;
    return PlatformDecodeImage(bytes.data(), bytes.size(), out);
}

// The pixel count must equal width times height exactly, because the row copies below trust the
// two sides and would otherwise read past the vector.
HBITMAP PlatformBitmapFromImage(const PlatformImage &image) {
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
    // The image is stored top row first and the DIB bottom row first, so rows are mirrored: with
    // height 3, source row 0 lands in row 2 and row 2 in row 0. At 32 bits per pixel a DIB row has
    // no padding, so w is also the stride.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(dst + static_cast<size_t>(image.height - 1 - y) * w,
                    image.pixels.data() + static_cast<size_t>(y) * w, w * sizeof(uint32_t));
    return bitmap;
}

namespace {

// What a file that decodes as no image is, by the format its name claims.
std::string NotAnImageCause(const std::string &hostPath) {
    // Searching for either character finds whichever comes last, so a dot in a folder name is not
    // taken for an extension: "/a.b/photo" stops at the slash and gives "".
    const size_t dot = hostPath.find_last_of("./");
    std::string extension = dot != std::string::npos && hostPath[dot] == '.' ? hostPath.substr(dot + 1) : "";
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // non-ASCII bytes can be in a plain char.
    for (char &c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "jpg" || extension == "jpeg") return "not a JPEG file";
    if (extension == "png") return "not a PNG file";
    if (extension == "gif") return "not a GIF file";
    if (extension == "bmp") return "not a BMP file";
    return "not a BMP, JPEG, GIF or PNG file";
}

// The format the first bytes tell ("" for none), as PlatformDecodeImage tells it.
std::string FormatOf(const std::vector<uint8_t> &b) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // A non-empty format therefore means at least 8 bytes, which Truncated relies on when it reads
    // b[n - 1].
    if (b.size() < 8) return "";
    if (std::memcmp(b.data(), kPng, 8) == 0) return "PNG";
    if (b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return "JPEG";
    if (std::memcmp(b.data(), "GIF87a", 6) == 0 || std::memcmp(b.data(), "GIF89a", 6) == 0) return "GIF";
    if (b[0] == 'B' && b[1] == 'M') return "BMP";
    return "";
}

// True when the file stops before its format's end: PNG's IEND chunk, JPEG's end-of-image
// marker, GIF's trailer, or BMP's declared file size.
bool Truncated(const std::vector<uint8_t> &b, const std::string &format) {
    const size_t n = b.size();
    // A PNG ends with a 12-byte chunk of length, type and CRC, 4 bytes each, so the type starts 8
    // bytes before the end. 20 is the 8-byte signature plus that chunk.
    if (format == "PNG") return n < 20 || std::memcmp(b.data() + n - 8, "IEND", 4) != 0;
    if (format == "JPEG") return n < 4 || b[n - 2] != 0xFF || b[n - 1] != 0xD9;
    if (format == "GIF") return b[n - 1] != 0x3B;
    if (format == "BMP" && n >= 6) {
        // Little-endian: bytes 36 10 00 00 (hex) declare 0x1036 = 4150, so a 4000-byte file counts
        // as truncated. The top byte is widened first, as shifting it as an int could reach the
        // sign bit.
        const uint32_t declared = b[2] | (b[3] << 8) | (b[4] << 16) | (static_cast<uint32_t>(b[5]) << 24);
        return declared > n;
    }
    return false;
}

// The cause line of a failed load; a decoder's own (the size limits) stands.
void SetDecodeCause(PlatformImageResult r, const std::vector<uint8_t> &bytes, const std::string &hostPath) {
    if (r == PlatformImageResult::Ok || !PlatformFailureCause().empty()) return;
    const std::string format = FormatOf(bytes);
    if (r == PlatformImageResult::TooLarge) PlatformSetFailureCause("too large");
    else if (format.empty()) PlatformSetFailureCause(NotAnImageCause(hostPath));
    else if (Truncated(bytes, format)) PlatformSetFailureCause("truncated");
    else PlatformSetFailureCause("damaged " + format + " data");
}

}  // namespace

HBITMAP SHLoadImageFile(LPCWSTR path) {
    // Must come first: SetDecodeCause keeps any cause already set, so one left from an earlier
    // load would be reported for this file.
    PlatformClearFailureCause();
    if (path == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    DWORD error = 0;
    std::string host = PlatformDeviceToHostPath(path, &error);
    if (host.empty()) {
        // A zero error would read as success to the caller, hence the fallback.
        SetLastError(error ? error : ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    PlatformImage image;
    std::vector<uint8_t> bytes;
    PlatformImageResult r;
    if (!ReadWholeFile(host.c_str(), &bytes, &r)) {
        // Saved at once, before later calls can change errno. It is used only for NotFound, the
        // result ReadWholeFile gives when open itself failed.
        const int openError = errno;
        if (r == PlatformImageResult::NotFound) PlatformSetFailureCause(PlatformErrnoText(openError));
        else if (r == PlatformImageResult::TooLarge) PlatformSetFailureCause("the file is over the 256 MB limit");
        else PlatformSetFailureCause("not a file");
    } else {
        r = PlatformDecodeImage(bytes.data(), bytes.size(), &image);
        SetDecodeCause(r, bytes, host);
    }
    HBITMAP bitmap = BitmapOrError(r, image);
    // Here decoding succeeded, so SetDecodeCause wrote nothing and the bitmap step has to supply
    // the cause.
    if (r == PlatformImageResult::Ok && bitmap == nullptr) PlatformSetFailureCause("not enough memory for the picture");
    return bitmap;
}

// Accepts an integer resource or its "#123" spelling and loads that number's .bmp from the
// profile's program folder. Other names fail with ERROR_FILE_NOT_FOUND.
HBITMAP LoadBitmapW(HINSTANCE, LPCWSTR name) {
    unsigned id = 0;
    if (name == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Has to precede name[0]: an integer resource is a small number in a pointer's place and
    // cannot be dereferenced.
    if (IS_INTRESOURCE(name)) {
        id = static_cast<unsigned>(reinterpret_cast<uintptr_t>(name));
    } else if (name[0] == L'#' && name[1] != 0) {
        for (const wchar_t *p = name + 1; *p; ++p) {
            // The range test runs before the next digit is added, so id reaches at most 65535 * 10
            // + 9 = 655359 and cannot wrap, however long the string.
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
    // Calls the BMP decoder directly, so a file of another format under this name is not routed to
    // its own decoder.
    PlatformImageResult r = PlatformDecodeBmp(bytes.data(), bytes.size(), &image);
    return BitmapOrError(r, image);
}
