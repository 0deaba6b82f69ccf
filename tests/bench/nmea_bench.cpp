// ParseNmeaBuffer on full 2047-byte batches, as the serial reader hands them over. Reports the
// parse rate in bytes per second and the heap allocations per batch, which must be none. On the
// capture corpus it runs beside the bare checksum scan of the same batches, whose rate is the
// yardstick: the figure is the ratio of the two.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "nmea/nmea_parser.h"
#include "nmea_corpus.h"
// The counter's replacement operators pair malloc with free, which GCC cannot see through.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include "tests/support/alloc_counter.h"
#pragma GCC diagnostic pop

namespace {

std::string Sentence(const std::string &body) {
    unsigned sum = 0;
    for (unsigned char c : body) sum ^= c;
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", sum);
    return "$" + body + "*" + hex + "\r\n";
}

// One second of a receiver's output, repeated to fill the batch and cut at 2047 bytes.
std::string FullBatch(bool withNoise) {
    std::string second =
        Sentence("GPRMC,143045.000,A,4807.0380,N,01131.0000,E,12.5,87.3,190107,,") +
        Sentence("GPGGA,143045.000,4807.0380,N,01131.0000,E,1,08,0.9,545.4,M,46.9,M,,") +
        Sentence("GPGSA,A,3,20,01,22,13,04,23,31,11,,,,,1.8,0.9,1.5") +
        Sentence("GPGSV,3,1,10,20,78,331,45,01,59,235,47,22,41,069,,13,32,252,45") +
        Sentence("GPGSV,3,2,10,04,28,069,41,23,19,290,37,31,16,178,,11,09,183,30") +
        Sentence("GPGSV,3,3,10,32,07,047,,05,02,352,");
    if (withNoise) {
        second += Sentence("GPGLL,4807.0380,N,01131.0000,E,143045.000,A") +
                  Sentence("GNRMC,143045.000,A,4807.0380,N,01131.0000,E,12.5,87.3,190107,,") +
                  "$GPRMC,1430$GPVTG,87.3,T,,M,12.5,N,23.2,K*00\r\n";
    }
    std::string batch;
    while (batch.size() < 2047) batch += second;
    batch.resize(2047);
    return batch;
}

void ParseFullBatch(benchmark::State &state, bool withNoise) {
    const std::string batch = FullBatch(withNoise);
    GpsFix fix;
    NmeaParser parser{};
    ResetFix(&fix);
    ParseNmeaBuffer(&parser, &fix, batch.c_str());  // the first RMC's time synchronisation, done once
    long before = allocations.load();
    for (auto _ : state) {
        ParseNmeaBuffer(&parser, &fix, batch.c_str());
        benchmark::DoNotOptimize(fix);
        benchmark::ClobberMemory();
    }
    long made = allocations.load() - before;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2047);
    state.counters["allocations_per_batch"] =
        benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
    if (made != 0) state.SkipWithError("the parser allocated on the heap");
}

void BM_ParseNmeaBufferFullBatch(benchmark::State &state) { ParseFullBatch(state, false); }
void BM_ParseNmeaBufferFullBatchWithNoise(benchmark::State &state) { ParseFullBatch(state, true); }

// 45 MB, as the figure in the README was measured on.
const std::vector<CorpusBatch> &Corpus() {
    static const std::vector<CorpusBatch> corpus = BuildNmeaCorpus(45);
    return corpus;
}

void BM_CorpusBareChecksumScan(benchmark::State &state) {
    const std::vector<CorpusBatch> &corpus = Corpus();
    if (corpus.empty()) return state.SkipWithError("the NMEA captures cannot be read");
    long good = 0;
    for (auto _ : state) {
        for (const CorpusBatch &batch : corpus) good += BareChecksumScan(batch.text);
        benchmark::DoNotOptimize(good);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * corpus.size() * CORPUS_BATCH_BYTES));
}

void BM_CorpusParseNmeaBuffer(benchmark::State &state) {
    const std::vector<CorpusBatch> &corpus = Corpus();
    if (corpus.empty()) return state.SkipWithError("the NMEA captures cannot be read");
    GpsFix fix;
    NmeaParser parser{};
    ResetFix(&fix);
    fix.rmcSyncPending = 0;
    long before = allocations.load();
    for (auto _ : state) {
        for (const CorpusBatch &batch : corpus) {
            ParseNmeaBuffer(&parser, &fix, batch.text);
            benchmark::ClobberMemory();
        }
        benchmark::DoNotOptimize(fix);
    }
    long made = allocations.load() - before;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * corpus.size() * CORPUS_BATCH_BYTES));
    state.counters["allocations_per_batch"] = benchmark::Counter(
        static_cast<double>(made) / static_cast<double>(state.iterations() * corpus.size()));
    if (made != 0) state.SkipWithError("the parser allocated on the heap");
}

// Both on each batch in turn, so a busy machine slows them alike: ratio_to_scan is the parser's
// rate as a fraction of the scan's (the time of the scan over the time of the parse).
void BM_CorpusParseBesideScan(benchmark::State &state) {
    const std::vector<CorpusBatch> &corpus = Corpus();
    if (corpus.empty()) return state.SkipWithError("the NMEA captures cannot be read");
    GpsFix fix;
    NmeaParser parser{};
    ResetFix(&fix);
    fix.rmcSyncPending = 0;
    using Clock = std::chrono::steady_clock;
    Clock::duration scanning{}, parsing{};
    long good = 0;
    for (auto _ : state) {
        for (const CorpusBatch &batch : corpus) {
            Clock::time_point t0 = Clock::now();
            good += BareChecksumScan(batch.text);
            benchmark::DoNotOptimize(good);
            Clock::time_point t1 = Clock::now();
            ParseNmeaBuffer(&parser, &fix, batch.text);
            benchmark::ClobberMemory();
            Clock::time_point t2 = Clock::now();
            scanning += t1 - t0;
            parsing += t2 - t1;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * corpus.size() * CORPUS_BATCH_BYTES));
    state.counters["ratio_to_scan"] = std::chrono::duration<double>(scanning).count() /
                                      std::chrono::duration<double>(parsing).count();
}

}  // namespace

BENCHMARK(BM_ParseNmeaBufferFullBatch);
BENCHMARK(BM_ParseNmeaBufferFullBatchWithNoise);
BENCHMARK(BM_CorpusBareChecksumScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CorpusParseNmeaBuffer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CorpusParseBesideScan)->Unit(benchmark::kMillisecond);
