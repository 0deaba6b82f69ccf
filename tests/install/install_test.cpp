// The installed program: `cmake --install` into a staging folder (DESTDIR), then the staged runner
// and program run with the source and build folders hidden behind empty mounts, so they can only
// find what the install put there.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/gpsd_standin.h"
#include "tests/support/png_file.h"
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

bool Has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// A command of the machine by its name, found along PATH ("" when it is not there).
std::string Command(const std::string &name) {
    const char *path = std::getenv("PATH");
    std::string folders = path != nullptr && path[0] != '\0' ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string candidate = folders.substr(start, end - start) + "/" + name;
        if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return "";
}

class Installed : public testing::Test {
protected:
    void SetUp() override {
        // The install writes its manifest into the build folder: one test at a time.
        const std::string lock = std::string(SATROVA_BINARY_DIR) + "/install-test.lock";
        int fd = open(lock.c_str(), O_RDWR | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(flock(fd, LOCK_EX), 0);
        ProcessResult install = RunProcess(
            {SATROVA_CMAKE_COMMAND, "--install", SATROVA_BINARY_DIR},
            {{"DESTDIR", stage()}}, 120);
        close(fd);
        ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
        ASSERT_EQ(mkdir(box_.File("run").c_str(), 0700), 0);
    }

    std::string stage() const { return box_.File("stage"); }
    // A file below the configured prefix (/usr/local unless the build chose another), staged.
    std::string usr(const std::string &relative) const {
        return stage() + SATROVA_INSTALL_PREFIX + "/" + relative;
    }

    // The user's side of the machine, all in the sandbox: no profile of their own, XDG folders.
    std::map<std::string, std::string> UserEnvironment() const {
        return {{"HOME", box_.File("home")},
                {"XDG_CONFIG_HOME", box_.File("home/.config")},
                {"XDG_DATA_HOME", box_.File("home/.local/share")},
                {"XDG_RUNTIME_DIR", box_.File("run")},
                {"SATROVA_DEVICE", ""}};
    }

    // Whether this machine lets us make a mount namespace (root, or user namespaces allowed).
    static bool CanHide() {
        const std::string unshare = Command("unshare");
        if (unshare.empty()) return false;
        return RunProcess({unshare, "--mount", "--propagation", "private", "true"}).exitCode == 0;
    }

    // Runs `argv` in a mount namespace where the source and build folders are empty and read-only;
    // exit code 97 means they could still be seen.
    ProcessResult RunHidden(const std::vector<std::string> &argv) const {
        std::vector<std::string> all = {
            Command("unshare"), "--mount", "--propagation", "private", "sh", "-c",
            "mount -t tmpfs -o ro tmpfs \"$1\" && mount -t tmpfs -o ro tmpfs \"$2\" || exit 96\n"
            "[ -e \"$1/satrova-script\" ] || [ -e \"$2/resources/alarm.wav\" ] && exit 97\n"
            "shift 2; exec \"$@\"",
            "sh", SATROVA_BINARY_DIR, SATROVA_SOURCE_DIR};
        EXPECT_NE(all[0], "") << "unshare (util-linux) is needed to hide the build folder";
        all.insert(all.end(), argv.begin(), argv.end());
        return RunProcess(all, UserEnvironment(), 120);
    }

    TempFolder box_{"satrova-install"};
};

// bin/ holds the program, the runner and the GPX export, and no build tool; share/satrova the
// program folder without sources, and the demo map on the demo's storage card; the entry, the
// icons and the manual page sit where the desktop and man look.
TEST_F(Installed, FilesLieWhereTheDesktopLooks) {
    for (const char *program : {"satrova", "satrova-script", "satrova-gpx"}) {
        struct stat st;
        ASSERT_EQ(stat(usr(std::string("bin/") + program).c_str(), &st), 0) << program;
        EXPECT_TRUE(st.st_mode & S_IXUSR) << program;
    }
    std::vector<std::string> bin;
    for (const fs::directory_entry &entry : fs::directory_iterator(usr("bin"))) bin.push_back(entry.path().filename());
    std::sort(bin.begin(), bin.end());
    EXPECT_EQ(bin, (std::vector<std::string>{"satrova", "satrova-gpx", "satrova-script"}));
    const std::string source = SATROVA_SOURCE_DIR;
    for (const char *file : {"alarm.wav", "sounds/114.wav", "bitmaps/106.bmp", "demo/demo.nmea", "demo/device.ini"}) {
        EXPECT_EQ(ReadWholeFile(usr("share/satrova/") + file), ReadWholeFile(source + "/resources/" + file)) << file;
    }
    const std::pair<const char *, const char *> demoCard[] = {
        {"demo/card/hamburg.png", "docs/demo-map/hamburg.png"},
        {"demo/card/Waypoint.csv", "docs/demo-map/Waypoint.csv"},
        {"demo/card/Tunnel.csv", "docs/demo-map/Tunnel.csv"},
        {"demo/card/My Documents/My GPS/Referent Points/Ref Pt_hamburg.rpt", "docs/demo-map/Ref Pt_hamburg.rpt"},
    };
    for (const auto &[installed, committed] : demoCard) {
        const std::string bytes = ReadWholeFile(usr("share/satrova/") + installed);
        EXPECT_FALSE(bytes.empty()) << installed;
        EXPECT_EQ(bytes, ReadWholeFile(source + "/" + committed)) << installed;
    }
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(usr("share/satrova"))) {
        const std::string ext = entry.path().extension().string();
        EXPECT_TRUE(ext != ".cpp" && ext != ".h") << entry.path();
    }

    const std::string entry = usr("share/applications/satrova.desktop");
    const std::string text = ReadWholeFile(entry);
    EXPECT_TRUE(Has(text, "\nExec=satrova\n")) << text;
    EXPECT_TRUE(Has(text, "\nIcon=satrova\n")) << text;
    EXPECT_TRUE(Has(text, "\nCategories=Utility;Geography;\n")) << text;
    ProcessResult valid = RunProcess({Command("desktop-file-validate"), entry});
    EXPECT_NE(Command("desktop-file-validate"), "") << "desktop-file-utils is needed (scripts/setup.sh)";
    EXPECT_EQ(valid.exitCode, 0) << valid.out << valid.err;
    EXPECT_FALSE(Has(valid.out + valid.err, "error")) << valid.out << valid.err;

    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::string n = std::to_string(size);
        const std::string icon = usr("share/icons/hicolor/" + n + "x" + n + "/apps/satrova.png");
        PngImage image;
        ASSERT_TRUE(ReadPng(icon, image)) << icon;
        EXPECT_EQ(image.width, size);
        EXPECT_EQ(image.height, size);
        const std::string bytes = ReadWholeFile(icon);
        ASSERT_GT(bytes.size(), 26u);
        EXPECT_EQ(bytes[25], 6) << "colour type RGBA: " << icon;  // a transparent background
    }

    ProcessResult man = RunProcess({Command("gzip"), "-dc", usr("share/man/man1/satrova.1.gz")});
    ASSERT_EQ(man.exitCode, 0) << man.err;
    EXPECT_EQ(man.out.rfind(".TH SATROVA 1 ", 0), 0u) << man.out.substr(0, 80);
    for (const char *section : {"\n.SH DEVICE PROFILE\n", "\n.SH KEYS\n", "\n.SH FILES\n", "\n.B [ports]\n",
                                "\n.SH MAPS AND REFERENCE POINTS\n", "\n.SH POI FILES\n", "\n.SH TRACK LOG\n",
                                "Referent Points/Ref Pt_NAME.rpt", "\\fIlongitude,latitude,name,comment\\fR"})
        EXPECT_TRUE(Has(man.out, section)) << section;
    EXPECT_TRUE(Has(man.out, std::string("SATROVA_DEVICE=") + SATROVA_INSTALL_PREFIX +
                                  "/share/satrova/demo/device.ini satrova"));
    EXPECT_FALSE(Has(man.out, "@")) << "an unfilled placeholder";
}

// The CI check of the install: the staged runner on the installed demo profile, COM0 replaying the
// installed drive; after a minute the fix is valid, the alarm at 50 km/h sounds from the installed
// alarm.wav and the Speed view's ticks are red from the limit on.
TEST_F(Installed, RunnerPlaysTheInstalledDemoDriveWithTheBuildHidden) {
    if (!CanHide()) GTEST_SKIP() << "no mount namespace here: the build folder cannot be hidden";
    box_.Write("speed.script",
               "key F8\n"
               "dialog check 1106 0\n"
               "dialog press IDOK\n"
               "key 0x30\n"
               "key 0x37\n"
               "key RIGHT\n"
               "wait 60000\n"
               "shot speed.png\n"
               "dump\n"
               "close\n");
    ProcessResult run = RunHidden({usr("bin/satrova-script"), "--device", usr("share/satrova/demo/device.ini"),
                                   "--out", box_.Path(), box_.File("speed.script")});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_FALSE(Has(run.out, "msgbox")) << run.out;
    EXPECT_TRUE(Has(run.out, "\"running\":1,\"validFix\":1")) << run.out;
    EXPECT_TRUE(Has(run.out, "\"rmcStatus\":\"A\"")) << run.out;
    EXPECT_TRUE(Has(run.out, "\"speedAlarmOn\":1")) << run.out;
    EXPECT_TRUE(Has(run.out, "{\"stop\":false,\"file\":\"alarm.wav\",\"accepted\":true}")) << run.out;

    PngImage shot;
    ASSERT_TRUE(ReadPng(box_.File("speed.png"), shot));
    EXPECT_EQ(shot.width, 240);
    EXPECT_EQ(shot.height, 320);
    int red = 0;
    for (uint32_t pixel : shot.pixels) red += pixel == 0xFF0000;
    EXPECT_GT(red, 0) << "no tick red from the alarm limit on";
}

// The installed program answers --help and --version without a window, and refuses anything else.
TEST_F(Installed, ProgramAnswersHelpAndVersionOnly) {
    if (!CanHide()) GTEST_SKIP() << "no mount namespace here: the build folder cannot be hidden";
    const std::string program = usr("bin/satrova");
    ProcessResult version = RunHidden({program, "--version"});
    EXPECT_EQ(version.exitCode, 0) << version.err;
    EXPECT_EQ(version.out, "satrova 1.0\n");  // the About box's version

    ProcessResult help = RunHidden({program, "--help"});
    EXPECT_EQ(help.exitCode, 0) << help.err;
    EXPECT_EQ(help.out.rfind("usage: satrova [--help | --version]\n", 0), 0u) << help.out;
    EXPECT_TRUE(Has(help.out, "  " + box_.File("home/.config") + "/satrova/device.ini\n")) << help.out;
    EXPECT_TRUE(Has(help.out, "  SATROVA_DEVICE=" + usr("share/satrova/demo/device.ini") + " satrova\n")) << help.out;

    struct Case {
        std::vector<std::string> args;
        const char *named;
    };
    const Case refused[] = {
        {{"--device", "x.ini"}, "--device"},
        {{"-h"}, "-h"},
        {{"demo"}, "demo"},
        {{"--help", "--version"}, "--version"},
        {{"--version", "--width=480"}, "--width=480"},
    };
    for (const Case &c : refused) {
        std::vector<std::string> argv = {program};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        ProcessResult run = RunHidden(argv);
        EXPECT_EQ(run.exitCode, 2) << c.named;
        EXPECT_EQ(run.out, "") << c.named;
        EXPECT_EQ(run.err.rfind(std::string("satrova: unknown argument \"") + c.named + "\"", 0), 0u) << run.err;
    }
}

// The installed GPX export: --help answers on standard output with 0; a file that is no track
// log is refused with 1 and no output.
TEST_F(Installed, GpxExportAnswersHelpAndRefusesAFileThatIsNoTrackLog) {
    if (!CanHide()) GTEST_SKIP() << "no mount namespace here: the build folder cannot be hidden";
    const std::string gpx = usr("bin/satrova-gpx");
    ProcessResult help = RunHidden({gpx, "--help"});
    EXPECT_EQ(help.exitCode, 0) << help.err;
    EXPECT_EQ(help.out.rfind("usage: satrova-gpx TRACK.log [--zone +HH:MM] > track.gpx\n", 0), 0u) << help.out;

    box_.Write("notes.log", "shopping list\nmilk\n");
    ProcessResult refused = RunHidden({gpx, box_.File("notes.log")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "satrova-gpx: " + box_.File("notes.log") +
                               " is not a track log: no line holds a longitude and latitude\n");

    box_.Write("drive.log", "9.937058,53.545885,,20070119 15:30:45\r\n");
    ProcessResult taken = RunHidden({gpx, "--zone", "+01:00", box_.File("drive.log")});
    EXPECT_EQ(taken.exitCode, 0) << taken.err;
    EXPECT_TRUE(Has(taken.out, "<trkpt lat=\"53.545885\" lon=\"9.937058\"><time>2007-01-19T14:30:45Z</time></trkpt>"))
        << taken.out;
}

// The installed program lists the COM ports of a user without [ports]: the gpsd that answers and
// the receivers attached (a pty behind a stable by-id name here), then exits.
TEST_F(Installed, PortsOptionListsWhatIsAttached) {
    if (!CanHide()) GTEST_SKIP() << "no mount namespace here: the build folder cannot be hidden";
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string slave = ptsname(master);
    fs::create_directories(box_.File("dev/serial/by-id"));
    fs::create_symlink(slave, box_.File("dev/serial/by-id/usb-Garmin_GPS_18x-if00"));
    GpsdStandIn gpsd;
    const std::string profile = box_.Write("home/.config/satrova/device.ini",
                                           "[lookup]\ndev = " + box_.File("dev") + "\ngpsd = " + gpsd.Address() + "\n");
    ProcessResult run = RunHidden({usr("bin/satrova"), "--ports"});
    close(master);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "COM ports found now (" + profile + " names no [ports]):\n"
                       "COM0  -  free for a Bluetooth virtual port\n"
                       "COM1  gpsd:" + gpsd.Address() + "  answers\n"
                       "COM2  " + box_.File("dev/serial/by-id/usb-Garmin_GPS_18x-if00") + "  opens\n"
                       "COM3  -  not mapped\nCOM4  -  not mapped\nCOM5  -  not mapped\nCOM6  -  not mapped\n"
                       "COM7  -  not mapped\nCOM8  -  not mapped\nCOM9  -  not mapped\n");
    EXPECT_TRUE(fs::is_empty(box_.File("run"))) << "--ports started the program";
}

}  // namespace
