// The parser's benchmark corpus, built when the benchmark starts from the receiver captures the
// tests already use, so no large file is kept in the repository: the captures' sentences are
// repeated to the wanted size and cut into 2047-byte batches, as the serial reader hands them
// over (a sentence cut at a batch's end is lost there, as it is in the program).
#pragma once
#include <cstddef>
#include <vector>

enum { CORPUS_BATCH_BYTES = 2047 };

struct CorpusBatch {
    char text[CORPUS_BATCH_BYTES + 1];  // NUL-terminated
};

// About `megabytes` MB of batches; empty when the captures cannot be read. The size comes from
// SATROVA_BENCH_CORPUS_MB when it is set (the quick run that only checks the benchmarks run).
std::vector<CorpusBatch> BuildNmeaCorpus(size_t megabytes);

// The yardstick: the least work that checks every sentence. Each '$' starts a sum, every byte up
// to '*' is XORed in, and the two hex digits after '*' are compared. Returns the sentences whose
// checksum matches.
int BareChecksumScan(const char *text);
