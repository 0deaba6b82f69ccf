// A random options file through the script runner: the values outside their settings' choices
// start as the initial values, each named on stderr, and Exit writes back every other byte as
// the file held it.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/runner_sandbox.h"

namespace {

// Builds a 600-byte options file, plays one script against it and checks the dump line, stderr and
// the rewritten file. Word and Put treat four bytes as one little-endian value, so the host's byte
// order plays no part. The table of fields predicts the outcome from the stored bytes: a word that
// fails its predicate must be reported and replaced, and the rest must come back unchanged.
uint32_t Word(const std::vector<unsigned char> &bytes, int offset) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | bytes[static_cast<size_t>(offset + i)];
    return v;
}

void Put(std::vector<unsigned char> &bytes, int offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[static_cast<size_t>(offset + i)] = static_cast<unsigned char>(value >> (8 * i));
}

TEST(OptionsRange, ARandomFileStartsOnValuesInsideTheChoicesAndKeepsTheRest) {
    RunnerDevice device;
    std::vector<unsigned char> stored(600);
    uint32_t state = 2024;
    // The fixed seed gives the same bytes on every run. The unsigned arithmetic wraps, and each
    // byte comes from bits 16 to 23 because the low bits of such a generator repeat quickly.
    for (unsigned char &b : stored) b = static_cast<unsigned char>((state = state * 1103515245u + 12345u) >> 16);
    Put(stored, 36, 1640148817u);  // speedAlarmLimit
    Put(stored, 44, 2);            // unitSystem Nautical: inside its choices
    std::filesystem::create_directories(device.Path("appdata/Satrova"));
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // runner starts.
    std::ofstream(device.Path("appdata/Satrova/options"), std::ios::binary)
        .write(reinterpret_cast<const char *>(stored.data()), 600);

    const ProcessResult run = device.Play("dump\nanswer IDYES\nmenu Menu>Exit\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string dump = DumpLine(run.out);
    EXPECT_NE(dump.find("\"speedAlarmLimit\":50,"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"unitSystem\":2,"), std::string::npos) << dump;
    EXPECT_NE(run.err.find("satrova: the options file's speedAlarmLimit 1640148817 is out of range; 50 is used\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("unitSystem"), std::string::npos) << run.err;

    // The stored words outside their choices, as Exit writes them back.
    struct Field {
        int offset;
        const char *name;
        // The value is tested unsigned, so a stored negative such as 0xFFFFFFFF fails a plain
        // upper bound like v <= 9.
        bool (*inside)(uint32_t);
        uint32_t initial;
    } fields[] = {
        {20, "baud index", [](uint32_t v) { return v <= 5; }, 0},
        {24, "comPort", [](uint32_t v) { return v <= 9; }, 0},
        {32, "trackIntervalMs", [](uint32_t v) { return v == 10000 || v == 20000 || v == 30000 || v == 60000; }, 10000},
        {36, "speedAlarmLimit", [](uint32_t v) { return v >= 50 && v <= 120 && v % 10 == 0; }, 50},
        {44, "unitSystem", [](uint32_t v) { return v <= 2; }, 0},
        {596, "storageLocation", [](uint32_t v) { return v <= 1; }, 0},
    };
    std::vector<unsigned char> expected = stored;
    for (const Field &f : fields) {
        const bool inside = f.inside(Word(stored, f.offset));
        if (!inside) Put(expected, f.offset, f.initial);
        EXPECT_EQ(run.err.find(std::string("options file's ") + f.name + " ") != std::string::npos, !inside) << f.name;
    }
    EXPECT_EQ(device.ReadOptions(), expected);
}

}  // namespace
