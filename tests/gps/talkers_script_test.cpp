// The [nmea] talkers key through the whole program: a GN receiver on a "script" port, with and
// without the key, as the runner's dump shows the fix.
#include <stdlib.h>

#include <filesystem>
#include <regex>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/options_record.h"
#include "tests/support/runner_sandbox.h"

namespace {

class TalkersRun : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temp_.Path().empty());
        top_ = temp_.Path();
        for (const char *sub : {"root", "documents", "appdata/Satrova", "runtime"})
            std::filesystem::create_directories(top_ + "/" + sub);
        OptionsRecord options = DefaultOptionsRecord();
        options.useBluetooth = 0;
        options.comPort = 5;
        options.keepBacklightOn = 0;
        BYTE bytes[OPTIONS_RECORD_SIZE];
        EncodeOptionsRecord(&options, bytes);
        Write("appdata/Satrova/options", std::string(reinterpret_cast<char *>(bytes), sizeof bytes));
    }
    void Write(const std::string &name, const std::string &bytes) {
        std::ofstream out(top_ + "/" + name, std::ios::binary);
        out << bytes;
    }
    // The dump after the capture was fed on COM5 with `nmeaSection` in the profile.
    std::string DumpAfterCapture(const std::string &nmeaSection) {
        Write("device.ini", "[folders]\nroot = " + top_ + "/root\ndocuments = " + top_ +
                                "/documents\nappdata = " + top_ + "/appdata\nruntime = " + top_ +
                                "/runtime\n[ports]\nCOM5 = script\n" + nmeaSection);
        Write("script.txt", "key 0x30\nwait 1000\nfeed " + std::string(SATROVA_SOURCE_DIR) +
                                "/tests/fixtures/receivers/gn_four_systems.nmea\nwait 3000\ndump\n");
        const ProcessResult result = RunProcess(
            {RunnerPath(), "--device", top_ + "/device.ini", "--out", top_ + "/out", top_ + "/script.txt"});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return result.out;
    }
    TempFolder temp_{"satrova-talkers"};
    std::string top_;
};

bool Has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

TEST_F(TalkersRun, EveryTalkerListedGivesTheGnFixAndEveryConstellation) {
    const std::string dump = DumpAfterCapture("[nmea]\ntalkers = GP,GN,GL,GA,GB,GQ\n");
    // The feed is one burst: the reader's batch keeps what fits of it, a whole second at least.
    EXPECT_TRUE(std::regex_search(dump, std::regex("\"utcTime\":\"15304[5-7]\\.00\""))) << dump;
    EXPECT_TRUE(Has(dump, "\"rmcStatus\":\"A\""));
    EXPECT_TRUE(Has(dump, "\"hdop\":\"0.8\",\"pdop\":\"1.4\",\"vdop\":\"1.1\",\"fixMode\":\"3\""));
    EXPECT_TRUE(Has(dump, "\"satellitesInView\":\"12\""));
    // GPS 02, Galileo 07, BeiDou 14, GLONASS 84: each with its own NMEA number.
    for (const char *prn : {"02", "07", "14", "33", "68", "84"})
        EXPECT_TRUE(Has(dump, std::string("{\"prn\":\"") + prn + "\"")) << prn;
}

TEST_F(TalkersRun, WithoutTheKeyOnlyGpsSatellitesAndNoFix) {
    const std::string dump = DumpAfterCapture("");
    EXPECT_TRUE(Has(dump, "\"utcTime\":\"\"")) << dump;
    EXPECT_TRUE(Has(dump, "\"hdop\":\"\""));
    EXPECT_TRUE(Has(dump, "\"satellitesInView\":\"05\""));
    EXPECT_TRUE(Has(dump, "{\"prn\":\"29\""));
    EXPECT_FALSE(Has(dump, "{\"prn\":\"68\""));
}

}  // namespace
