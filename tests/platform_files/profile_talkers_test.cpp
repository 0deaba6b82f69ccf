// The [nmea] talkers key: the list the program gets, and what a bad list leaves.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/nmea_talkers.h"
#include "platform/internal/profile.h"
#include "tests/support/profile_sandbox.h"

namespace {

// Each case writes a small profile, loads it, and compares the list GetNmeaTalkers hands to the
// program with the warnings kept in the profile. This helper turns the codes into strings; they
// are two characters without a terminator, so the length has to be given explicitly.
std::vector<std::string> ProgramTalkers() {
    char codes[PLATFORM_NMEA_TALKERS_MAX][2];
    const int count = GetNmeaTalkers(codes, PLATFORM_NMEA_TALKERS_MAX);
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(std::string(codes[i], 2));
    return out;
}

TEST(ProfileTalkers, TheListReachesTheProgram) {
    // A list is taken whole or not at all: "GPS,GN" falls back to GP and does not keep the valid
    // GN. Accepted lists are put in upper case, lose duplicates and keep their order. The longest
    // row has nine talkers, one above the limit of 8.
    struct Case {
        std::string file;
        std::vector<std::string> talkers;
        std::vector<std::string> warnings;
    } cases[] = {
        {"[screen]\nwidth = 240\n", {"GP"}, {}},
        {"[nmea]\ntalkers = GP\n", {"GP"}, {}},
        {"[nmea]\ntalkers = GP,GN,GL,GA,GB,GQ\n", {"GP", "GN", "GL", "GA", "GB", "GQ"}, {}},
        {"[NMEA]\nTalkers = gn, gl ; GPS and GLONASS\n", {"GN", "GL"}, {}},
        {"[nmea]\ntalkers = GP,GP,GN\n", {"GP", "GN"}, {}},
        {"[nmea]\ntalkers =\n", {"GP"},
         {"line 2: talkers must be up to 8 two-letter talkers like GP,GN: \"\""}},
        {"[nmea]\ntalkers = GPS,GN\n", {"GP"},
         {"line 2: talkers must be up to 8 two-letter talkers like GP,GN: \"GPS,GN\""}},
        {"[nmea]\ntalkers = GP,,GN\n", {"GP"},
         {"line 2: talkers must be up to 8 two-letter talkers like GP,GN: \"GP,,GN\""}},
        {"[nmea]\ntalkers = GP,GN,\n", {"GP"},
         {"line 2: talkers must be up to 8 two-letter talkers like GP,GN: \"GP,GN,\""}},
        {"[nmea]\ntalkers = G1\n", {"GP"},
         {"line 2: talkers must be up to 8 two-letter talkers like GP,GN: \"G1\""}},
        {"[nmea]\ntalkers = GP,GN,GL,GA,GB,GQ,GI,BD,PQ\n", {"GP"},
         {"line 2: talkers must be up to 8 two-letter talkers like GP,GN: \"GP,GN,GL,GA,GB,GQ,GI,BD,PQ\""}},
        {"[nmea]\nsentences = RMC\n", {"GP"}, {"line 2: unknown key sentences"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        ProfileSandbox box;
        box.Write("device.ini", c.file);
        // A bad list is no reason for the load to fail; it shows up as a warning, and the rest of
        // the profile stays usable.
        ASSERT_TRUE(PlatformLoadProfile(box.File("device.ini").c_str()));
        EXPECT_EQ(ProgramTalkers(), c.talkers);
        EXPECT_EQ(PlatformProfile().warnings, c.warnings);
    }
}

}  // namespace
