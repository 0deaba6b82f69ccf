// The world map's zoom through the keys, read back from `dump`: five steps in and five out give
// the starting WorldScale to the last digit, and zooming out at the fitted scale changes nothing.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/support/runner_sandbox.h"

namespace {

// The text of every "WorldScale" and "WorldZoomSteps" in the dumps of `out`, in order.
std::vector<std::string> Values(const std::string &out, const char *name) {
    std::vector<std::string> found;
    const std::regex re(std::string("\"") + name + "\":([-0-9.e+]+)");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), re); it != std::sregex_iterator(); ++it)
        found.push_back((*it)[1]);
    return found;
}

std::string Repeat(const std::string &line, int n) {
    std::string s;
    for (int i = 0; i < n; i++) s += line + "\n";
    return s;
}

class MapZoomScript : public testing::TestWithParam<int> {};

TEST_P(MapZoomScript, FiveInFiveOutRestoreWorldScaleExactly) {
    RunnerSandbox box;
    const std::string script = "key 0x34\nkey UP\ndump\n" + Repeat("key UP", 5) + "dump\n" + Repeat("key DOWN", 5) +
                               "dump\nkey DOWN\ndump\nkey DOWN\ndump\n";
    const std::string path = box.Write("zoom.txt", script);
    ProcessResult run = RunProcess({RunnerPath(), "--device", box.WriteProfile(GetParam()), "--out", box.File("out"), path});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> scale = Values(run.out, "WorldScale");
    const std::vector<std::string> steps = Values(run.out, "WorldZoomSteps");
    ASSERT_EQ(scale.size(), 5u) << run.out;
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_EQ(steps[0], "1");
    EXPECT_EQ(steps[1], "6");
    EXPECT_NE(scale[1], scale[0]);
    EXPECT_EQ(steps[2], "1");
    EXPECT_EQ(scale[2], scale[0]);  // the same shortest text: the same double
    // One more out reaches the fitted scale; the next is refused and changes nothing.
    EXPECT_EQ(steps[3], "0");
    EXPECT_EQ(steps[4], "0");
    EXPECT_EQ(scale[4], scale[3]);
    const std::vector<std::string> base = Values(run.out, "WorldBaseScale");
    ASSERT_EQ(base.size(), 5u);
    EXPECT_EQ(scale[3], base[3]);
}

INSTANTIATE_TEST_SUITE_P(Screens, MapZoomScript, testing::Values(96, 192),
                         [](const testing::TestParamInfo<int> &i) { return "dpi" + std::to_string(i.param); });

}  // namespace
