// The Options dialog's storage choice in the running program: choosing the card makes its
// folder tree at once, even when it went away after start-up; the phone leaves the card alone.
#include <filesystem>
#include <string>

#include "platform/internal/profile.h"
#include "platform/ui/ui_script.h"
#include "tests/app/program_fixture.h"

namespace {

namespace fs = std::filesystem;

class OptionsDialogTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        fs::create_directories(Card());
        PlatformMutableProfile().storageCard = Card();
    }
    std::string Card() const { return Sandbox() + "/card"; }
    std::string Tree(const std::string &sub) const { return Card() + "/My Documents/My GPS" + sub; }
    // Removes the card's tree (made at start-up), opens Options, picks `entry`, presses OK.
    void ChooseStorage(int entry) {
        std::string error;
        RunProgram({
            [&] {
                fs::remove_all(Card() + "/My Documents");
                ChooseMenu(L"Menu>Options");
            },
            [&] {
                EXPECT_TRUE(PlatformUiDialogSelect(1148, entry, error)) << error;
                EXPECT_TRUE(PlatformUiDialogPress(1, error)) << error;
            },
            [&] {
                EXPECT_FALSE(PlatformUiDialogView().open);
                for (const char *sub : {"", "/Referent Points", "/Track Log", "/NMEA0183"}) made_.push_back(fs::is_directory(Tree(sub)));
            },
        });
    }
    std::vector<bool> made_;
};

TEST_F(OptionsDialogTest, ChoosingTheCardMakesItsFolderTreeAtOnce) {
    ChooseStorage(1);
    EXPECT_EQ(made_, (std::vector<bool>{true, true, true, true}));
}

TEST_F(OptionsDialogTest, ChoosingThePhoneLeavesTheCardAlone) {
    ChooseStorage(0);
    EXPECT_EQ(made_, (std::vector<bool>{false, false, false, false}));
    EXPECT_FALSE(fs::exists(Card() + "/My Documents"));
}

}  // namespace
