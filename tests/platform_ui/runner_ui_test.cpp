// The runner's UI commands and dump sections, against the platform demo (no menu bar, no
// dialog): bad input is reported with the script's line and exit code 2, the dump holds the
// sections with nothing open.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/temp_folder.h"

namespace {

struct RunResult {
    // Stays -1 when there is no normal exit, which no real exit code can equal.
    int exitCode = -1;
    std::string out, err;
};

// Gives an empty string when the file cannot be opened, so a missing output shows up as a failed
// search in the test.
std::string ReadAll(const std::string &path) {
    std::ifstream in(path);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

class RunnerUiTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temp_.Path().empty());
        dir_ = temp_.Path();
        for (const char *sub : {"/docs", "/app", "/run"}) std::filesystem::create_directories(dir_ + sub);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before any runner starts. All the folders point below the temporary one,
        // which keeps runs apart.
        std::ofstream(dir_ + "/device.ini") << "[folders]\nroot = " << dir_ << "\ndocuments = " << dir_
                                            << "/docs\nappdata = " << dir_ << "/app\nruntime = " << dir_ << "/run\n";
    }
    // Runs the script in a separate process through the shell and collects its exit code and both
    // output streams. Each call overwrites the files of the one before.
    RunResult Play(const std::string &script) {
        std::ofstream(dir_ + "/script.txt") << script;
        std::string command = std::string("'") + SATROVA_BINARY_DIR + "/satrova-script' --demo --device '" + dir_ +
                              "/device.ini' '" + dir_ + "/script.txt' >'" + dir_ + "/out.txt' 2>'" + dir_ +
                              "/err.txt'";
        int status = std::system(command.c_str());
        RunResult r;
        // std::system returns a wait status, not the exit code, so it has to be unpacked.
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = ReadAll(dir_ + "/out.txt");
        r.err = ReadAll(dir_ + "/err.txt");
        return r;
    }
    TempFolder temp_{"satrova-ui-runner"};
    std::string dir_;
};

TEST_F(RunnerUiTest, DumpHoldsMenuAndDialogSections) {
    RunResult r = Play("dump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("\"dialog\":null"), std::string::npos) << r.out;
    // Matched as raw text, so key order and spacing in the dump matter.
    EXPECT_NE(r.out.find("\"menu\":{\"keys\":null,\"open\":[]}"), std::string::npos) << r.out;
}

struct ErrorCase {
    const char *script;
    const char *message;
};

TEST_F(RunnerUiTest, BadInputIsAScriptError) {
    const ErrorCase cases[] = {
        {"softkey 1\n", "script.txt:1: softkey: no menu bar is showing"},
        {"softkey 3\n", "softkey: the soft keys are 1 (left) and 2 (right)"},
        {"softkey\n", "softkey needs 1 (left) or 2 (right)"},
        {"menu View>GPS Info\n", "menu: no menu bar is showing"},
        {"dialog press IDOK\n", "dialog: no dialog is open"},
        {"dialog check IDNO 1\n", "\"IDNO\" is no control id"},
        {"dialog check 1106 2\n", "dialog check needs 0 or 1"},
        {"dialog shake 1106\n", "dialog needs check ID 0|1, select ID N, type ID TEXT or press ID"},
        {"wait 10\ndialog type 1003 \"47\\q\"\n", "script.txt:2:"},
    };
    for (const ErrorCase &c : cases) {
        RunResult r = Play(c.script);
        EXPECT_EQ(r.exitCode, 2) << c.script;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.script << " gave: " << r.err;
    }
}

}  // namespace
