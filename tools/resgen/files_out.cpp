/*
 * Builds each bitmap or wave file completely in memory and then writes it through Save. Numbers go
 * out byte by byte, lowest first, as both formats require, whatever the byte order of the machine.
 * The headers state sizes before the data exists, so the row padding must match the stride they
 * were computed from. A result of false means that opening, writing or closing failed.
 */
#include "files_out.h"

#include <cstdio>

namespace {

// Higher bits are dropped: 0x1234 is stored as 34 12.
void Put16(std::vector<uint8_t> *out, uint32_t v) {
    out->push_back(static_cast<uint8_t>(v));
    out->push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t> *out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

bool Save(const std::string &path, const std::vector<uint8_t> &bytes) {
    FILE *f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that the file is closed even after a short write. Buffered data may
    // fail only at this point, so its result counts too.
    return std::fclose(f) == 0 && ok;
}

// File header (14 bytes) and info header (40 bytes).
void Headers(std::vector<uint8_t> *out, int width, int height, int bits, uint32_t paletteEntries,
             uint32_t imageSize) {
    // Pixels start at byte 54 without a palette and at 54 + 64 = 118 with 16 entries.
    const uint32_t offset = 14 + 40 + paletteEntries * 4;
    out->push_back('B');
    out->push_back('M');
    Put32(out, offset + imageSize);
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(width));
    // A positive height declares the rows as bottom-up, which is why the writers loop from the
    // last row to the first.
    Put32(out, static_cast<uint32_t>(height));
    Put16(out, 1);
    Put16(out, static_cast<uint32_t>(bits));
    Put32(out, 0);  // no compression
    Put32(out, imageSize);
    Put32(out, 3780);  // 96 dpi in pixels per metre
    Put32(out, 3780);
    Put32(out, paletteEntries);
    Put32(out, 0);
}

}  // namespace

bool WriteBmp24(const std::string &path, const Canvas &canvas) {
    const int w = canvas.width(), h = canvas.height();
    // Rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and a stride of 16.
    const uint32_t stride = (static_cast<uint32_t>(w) * 3 + 3) & ~3u;
    std::vector<uint8_t> out;
    Headers(&out, w, h, 24, 0, stride * static_cast<uint32_t>(h));
    for (int y = h - 1; y >= 0; --y) {
        const size_t start = out.size();
        for (int x = 0; x < w; ++x) {
            const Rgb c = canvas.Get(x, y);
            out.push_back(c.b);
            out.push_back(c.g);
            out.push_back(c.r);
        }
        while (out.size() - start < stride) out.push_back(0);
    }
    return Save(path, out);
}

bool WriteBmp4(const std::string &path, const Canvas &canvas, const std::vector<Rgb> &palette) {
    const int w = canvas.width(), h = canvas.height();
    // Two pixels share a byte: 5 pixels need 3 bytes, padded to 4.
    const uint32_t stride = ((static_cast<uint32_t>(w) + 1) / 2 + 3) & ~3u;
    std::vector<uint8_t> out;
    Headers(&out, w, h, 4, 16, stride * static_cast<uint32_t>(h));
    // The header promises 16 entries, so a shorter palette is filled up with black.
    for (size_t i = 0; i < 16; ++i) {
        const Rgb c = i < palette.size() ? palette[i] : Rgb{0, 0, 0};
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    // Compares squared colour distances; on a tie the lower index wins. The black filler entries
    // are never chosen, and an empty palette gives index 0.
    auto nearest = [&](Rgb c) {
        int best = 0;
        long bestDistance = -1;
        for (size_t i = 0; i < palette.size() && i < 16; ++i) {
            const long dr = c.r - palette[i].r, dg = c.g - palette[i].g, db = c.b - palette[i].b;
            const long d = dr * dr + dg * dg + db * db;
            if (bestDistance < 0 || d < bestDistance) {
                bestDistance = d;
                best = static_cast<int>(i);
            }
        }
        return best;
    };
    for (int y = h - 1; y >= 0; --y) {
        const size_t start = out.size();
        for (int x = 0; x < w; x += 2) {
            const int hi = nearest(canvas.Get(x, y));
            // The left pixel takes the high half of the byte; an odd width leaves the last low
            // half at 0.
            const int lo = x + 1 < w ? nearest(canvas.Get(x + 1, y)) : 0;
            out.push_back(static_cast<uint8_t>((hi << 4) | lo));
        }
        while (out.size() - start < stride) out.push_back(0);
    }
    return Save(path, out);
}

bool WriteWav(const std::string &path, const std::vector<int16_t> &samples, int rate) {
    const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    for (char c : std::string("RIFF")) out.push_back(static_cast<uint8_t>(c));
    // This size leaves out the first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for the
    // data chunk's header make 36.
    Put32(&out, 36 + data);
    for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<uint8_t>(c));
    Put32(&out, 16);
    Put16(&out, 1);  // PCM
    Put16(&out, 1);  // mono
    Put32(&out, static_cast<uint32_t>(rate));
    // Bytes per second, at two bytes for each mono sample.
    Put32(&out, static_cast<uint32_t>(rate) * 2);
    Put16(&out, 2);
    Put16(&out, 16);
    for (char c : std::string("data")) out.push_back(static_cast<uint8_t>(c));
    Put32(&out, data);
    for (int16_t s : samples) Put16(&out, static_cast<uint16_t>(s));
    return Save(path, out);
}
