// Wave files:
//   "RIFF" size "WAVE", then chunks of id (4 bytes), size (4 bytes LE), data padded to 2 bytes:
//   "fmt "  format 1 (PCM), channels, rate, byte rate, block align, bits per sample
//   "data"  the samples: 8-bit unsigned or 16-bit signed little-endian, interleaved
#include "platform/internal/sound_wave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {
// Loads a PCM wave file into a PlatformWave of interleaved signed 16-bit samples.
// PlatformReadWaveFile pulls the whole file into memory and passes the bytes actually read to
// PlatformParseWave, which walks the chunks until it meets the samples. Both reset the output
// first, and the parser fills it only after its checks pass, so a false return leaves it at its
// defaults.
uint16_t Le16(const uint8_t *p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t *p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
}  // namespace

bool PlatformParseWave(const uint8_t *bytes, size_t size, PlatformWave *out) {
    *out = PlatformWave{};
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return false;
    int channels = 0, rate = 0, bits = 0;
    bool haveFormat = false;
    size_t pos = 12;
    // pos never exceeds size here (12 at first, checked after each skip), so the unsigned
    // subtraction cannot wrap.
    while (size - pos >= 8) {
        const uint8_t *chunk = bytes + pos;
        const uint64_t chunkSize = Le32(chunk + 4);
        const size_t body = pos + 8;
        const size_t available = size - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (chunkSize < 16 || available < 16) return false;
            const uint8_t *f = bytes + body;
            if (Le16(f) != 1) return false;  // PCM only
            channels = Le16(f + 2);
            rate = static_cast<int>(Le32(f + 4));
            bits = Le16(f + 14);
            // A rate with its top bit set turns negative in the cast to int and fails the lower
            // bound.
            if ((channels != 1 && channels != 2) || (bits != 8 && bits != 16) || rate < 4000 ||
                rate > 192000)
                return false;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return false;
            // A data chunk claiming more than the file holds is cut to what is there, and a
            // partial last frame is dropped: 10 bytes of 16-bit stereo give 2 frames.
            const size_t length = chunkSize < available ? static_cast<size_t>(chunkSize) : available;
            const size_t bytesPerFrame = static_cast<size_t>(channels) * static_cast<size_t>(bits / 8);
            const size_t frames = length / bytesPerFrame;
            if (frames == 0) return false;
            out->rate = rate;
            out->channels = channels;
            out->samples.resize(frames * static_cast<size_t>(channels));
            const uint8_t *d = bytes + body;
            for (size_t i = 0; i < out->samples.size(); ++i) {
                // 8-bit samples are centred on 128: 0 becomes -32768, 128 becomes 0 and 255
                // becomes 32512.
                out->samples[i] = bits == 8 ? static_cast<int16_t>((d[i] - 128) * 256)
                                            : static_cast<int16_t>(Le16(d + i * 2));
            }
            return true;
        }
        if (chunkSize > available) return false;
        // An odd-sized chunk is followed by a pad byte: a size of 5 moves pos 6 past the body.
        pos = body + static_cast<size_t>(chunkSize) + (chunkSize & 1);
        if (pos > size) return false;
    }
    return false;
}

bool PlatformReadWaveFile(const char *hostPath, PlatformWave *out) {
    *out = PlatformWave{};
    // Without O_NONBLOCK, opening a FIFO that has no writer would hang before the regular-file
    // check could reject it.
    int fd = open(hostPath, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<uint64_t>(st.st_size) > kWaveFileLimit) {
        close(fd);
        return false;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // End of file or a read error ends the loop; the parser then sees only the first done
        // bytes.
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    close(fd);
    return PlatformParseWave(bytes.data(), done, out);
}
