/*
 * Repeats captured sentences into one long stream, slices it into equal batches, and counts valid
 * checksums in such text as a baseline. Slicing ignores sentence borders, so a batch may start or
 * end inside a sentence. The scan stops at the NUL that the builder writes after each batch.
 */
#include "nmea_corpus.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const char *const kCaptures[] = {
    SATROVA_SOURCE_DIR "/resources/demo/demo.nmea",
    SATROVA_SOURCE_DIR "/tests/fixtures/devices/gpsfake_drive.nmea",
};

// The receiver's lines of a capture; its '#' comment lines are no receiver output.
std::string SentencesOf(const char *path) {
    std::ifstream in(path, std::ios::binary);
    std::string sentences, line;
    // Binary mode and getline leave a '\r' in place, so adding "\n" restores the CRLF ending.
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#') sentences += line + "\n";
    return sentences;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::vector<CorpusBatch> BuildNmeaCorpus(size_t megabytes) {
    if (const char *wanted = std::getenv("SATROVA_BENCH_CORPUS_MB")) megabytes = std::strtoul(wanted, nullptr, 10);
    if (megabytes == 0) megabytes = 1;
    std::string captures;
    for (const char *path : kCaptures) captures += SentencesOf(path);
    std::vector<CorpusBatch> batches;
    if (captures.empty()) return batches;
    const size_t total = megabytes * 1000 * 1000;
    // Rounds up to whole batches: 45 MB gives 21984, the last only partly needed.
    batches.resize((total + CORPUS_BATCH_BYTES - 1) / CORPUS_BATCH_BYTES);
    std::string stream;
    stream.reserve(batches.size() * CORPUS_BATCH_BYTES + captures.size());
    while (stream.size() < batches.size() * CORPUS_BATCH_BYTES) stream += captures;
    for (size_t i = 0; i < batches.size(); ++i) {
        std::memcpy(batches[i].text, stream.data() + i * CORPUS_BATCH_BYTES, CORPUS_BATCH_BYTES);
        batches[i].text[CORPUS_BATCH_BYTES] = 0;
    }
    return batches;
}

int BareChecksumScan(const char *text) {
    int good = 0;
    const char *p = text;
    while (*p != 0) {
        if (*p != '$') {
            ++p;
            continue;
        }
        unsigned sum = 0;
        ++p;
        while (*p != 0 && *p != '*' && *p != '$') sum ^= static_cast<unsigned char>(*p++);
        // A '$' before any '*' abandons the sentence, and the outer loop starts afresh at that
        // '$'.
        if (*p != '*') continue;
        // Testing p[1] first keeps p[2] from being read beyond the terminator.
        if (p[1] == 0 || p[2] == 0) break;
        if (HexDigit(p[1]) * 16 + HexDigit(p[2]) == static_cast<int>(sum)) ++good;
        p += 3;
    }
    return good;
}
