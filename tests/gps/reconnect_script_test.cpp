// Reconnecting through the script runner, on a device whose profile says `[link] reconnect = 1`:
// the receiver on the script port hangs up (`hangup MS`: away that long) and sends again, or the
// far end of a pty behind a by-id link closes and comes back under another tty. What the user
// sees (boxes, the connection icon, the dump) and the files (NMEA log, track log).
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "shell/options_record.h"
#include "tests/support/png_file.h"
#include "tests/support/process.h"
#include "tests/support/runner_sandbox.h"

namespace {

const char kDisconnectBox[] =
    "msgbox caption=\"Satrova\" icon=error buttons=ok text=\"GPS Disconnected!\\n\\nPlease check the GPS state "
    "and make sure it is within range.\"";

struct Played {
    int exitCode = -1;
    std::vector<std::string> lines;
};

std::string Joined(const std::vector<std::string> &lines) {
    std::string all;
    for (const std::string &line : lines) all += line.substr(0, 300) + "\n";
    return all;
}

bool Has(const std::string &line, const std::string &part) { return line.find(part) != std::string::npos; }

int DumpNumber(const std::string &dump, const std::string &key) {
    std::smatch m;
    if (!std::regex_search(dump, m, std::regex("\"" + key + "\":(-?[0-9]+)"))) return -1;
    return std::stoi(m[1]);
}

std::string DumpText(const std::string &dump, const std::string &key) {
    std::smatch m;
    if (!std::regex_search(dump, m, std::regex("\"" + key + "\":\"([^\"]*)\""))) return "<none>";
    return m[1];
}

// The RMC of second `s` after 15:30:00 UTC, its latitude carrying s: the bytes, and the runner line.
std::string RmcBytes(int s, const char *knots = "12.5") {
    char body[128];
    std::snprintf(body, sizeof body, "GPRMC,15%02d%02d.00,A,4807.%04d,N,01131.0000,E,%s,54.7,190107,,", 30 + s / 60,
                  s % 60, s, knots);
    unsigned sum = 0;
    for (const char *p = body; *p; ++p) sum ^= static_cast<unsigned char>(*p);
    char sentence[160];
    std::snprintf(sentence, sizeof sentence, "$%s*%02X\r\n", body, sum);
    return sentence;
}
std::string NmeaCommand(const std::string &bytes) {
    std::string line = "nmea ";
    for (char c : bytes) line += c == '\r' ? "\\r" : c == '\n' ? "\\n" : std::string(1, c);
    return line + "\n";
}

class ReconnectRun : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(box_.Path().empty());
        top_ = box_.Path();
        profile_ = box_.WriteProfile(96, "[ports]\nCOM5 = script\n[link]\nreconnect = 1\n", "Europe/Berlin");
        options_ = DefaultOptionsRecord();
        options_.useBluetooth = 0;
        options_.comPort = 5;
        options_.keepBacklightOn = 0;
        options_.logNmea = 1;
        options_.trackLoggerEnabled = 1;
        options_.trackIntervalMs = 10000;
    }
    Played Play(const std::string &script) {
        WriteOptions();
        const ProcessResult result = box_.Play(profile_, script);
        Played run;
        run.exitCode = result.exitCode;
        run.lines = OutputLines(result.out);
        return run;
    }
    // Start GPS and one RMC a second, seconds 0 .. count-1; `received_` keeps their bytes.
    std::string StartAndFeed(int count, const char *knots = "12.5") {
        std::string s = "key 0x30\n";
        for (int i = 0; i < count; i++) {
            if (i > 0) s += "wait 1000\n";
            s += NmeaCommand(RmcBytes(i, knots));
            received_ += RmcBytes(i, knots);
        }
        return s;
    }
    std::vector<std::string> Files(const std::string &folder) const {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto &entry : std::filesystem::directory_iterator(top_ + "/documents/My GPS/" + folder, error))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string OnlyFile(const std::string &folder) const {
        const std::vector<std::string> names = Files(folder);
        if (names.size() != 1) return "<" + std::to_string(names.size()) + " files>";
        return box_.Read("documents/My GPS/" + folder + "/" + names[0]);
    }
    void WriteOptions() {
        BYTE bytes[OPTIONS_RECORD_SIZE];
        EncodeOptionsRecord(&options_, bytes);
        box_.Write("appdata/Satrova/options", std::string(reinterpret_cast<char *>(bytes), sizeof bytes));
    }
    RunnerSandbox box_;
    std::string top_, profile_;
    OptionsRecord options_;
    std::string received_;  // every byte the program was sent while it listened
};

struct Drop {
    const char *name;
    bool midBurst;  // half a sentence goes before the hang-up
    int awayMs;
};

class ReconnectDrop : public ReconnectRun, public testing::WithParamInterface<Drop> {};

// The drop is seen at the next tick, the port is tried every 2 s from there, and the bytes sent
// while nobody listened are lost; from the first one after the reopen the fix and both logs go on.
TEST_P(ReconnectDrop, TheFixComesBackWithinTwoSecondsWithNoBoxAndBothLogsGoOn) {
    const Drop drop = GetParam();
    std::string script = "shot before.png\n" + StartAndFeed(12) + "wait 1000\n";  // 12 s in
    if (drop.midBurst) {
        const std::string half = RmcBytes(12).substr(0, 30);
        script += NmeaCommand(half);
        received_ += half;
    }
    script += "hangup " + std::to_string(drop.awayMs) + "\nwait 1000\ndump\nshot away.png\n";
    script += "wait " + std::to_string(drop.awayMs - 1000) + "\n";  // the receiver is back now
    const int back = 12 + drop.awayMs / 1000;
    script += NmeaCommand(RmcBytes(back));  // nobody has the port open yet
    for (int s = back + 1; s <= back + 2; s++) {
        script += "wait 1000\n" + NmeaCommand(RmcBytes(s));
        received_ += RmcBytes(s);
    }
    script += "dump\n";
    // On to the next whole ten seconds of the track timer, and one second more.
    const int last = (back + 2) / 10 * 10 + 11;
    for (int s = back + 3; s <= last; s++) {
        script += "wait 1000\n" + NmeaCommand(RmcBytes(s));
        received_ += RmcBytes(s);
    }
    script += "dump\nkey 0x30\n";
    Played run = Play(script);
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 4u) << "three dumps, no box, the exit\n" << Joined(run.lines);
    const std::string &away = run.lines[0], &back2 = run.lines[1], &later = run.lines[2];

    EXPECT_EQ(DumpNumber(away, "running"), 1);
    EXPECT_EQ(DumpNumber(away, "reconnecting"), 1);
    EXPECT_EQ(DumpNumber(away, "validFix"), 0);
    EXPECT_EQ(DumpText(away, "latitude"), "4807.0011") << "the last fix stays";
    EXPECT_TRUE(Has(away, "\"Stop GPS\\t[0]\""));

    // Two seconds after the receiver came back the fix is the one it has just sent.
    EXPECT_EQ(DumpNumber(back2, "reconnecting"), 0);
    EXPECT_EQ(DumpNumber(back2, "validFix"), 1);
    char latitude[16];
    std::snprintf(latitude, sizeof latitude, "4807.%04d", back + 2);
    EXPECT_EQ(DumpText(back2, "latitude"), latitude);
    EXPECT_EQ(DumpNumber(back2, "reconnectAttempts"), (drop.awayMs + 1999) / 2000);
    EXPECT_EQ(DumpNumber(later, "reconnecting"), 0);

    EXPECT_EQ(OnlyFile("NMEA0183"), received_);
    // The track log: the samples at 10 s and at the tens after the return, none for the drop.
    std::string track;
    auto sample = [&](int tick) {
        const int s = tick - 1;
        char line[96];
        std::snprintf(line, sizeof line, "11.516667,%.6f,,20070119 15:%02d:%02d\r\n",
                      48.0 + (7.0 + s / 10000.0) / 60.0, 30 + (45 + tick) / 60, (45 + tick) % 60);
        track += line;
    };
    sample(10);
    for (int tick = (back + 2) / 10 * 10 + 10; tick <= last; tick += 10) sample(tick);
    EXPECT_EQ(OnlyFile("Track Log"), track);

    // While away the connection icon is the crossed one, as before the start.
    PngImage before, shown;
    ASSERT_TRUE(ReadPng(top_ + "/out/before.png", before));
    ASSERT_TRUE(ReadPng(top_ + "/out/away.png", shown));
    const int u = DumpNumber(away, "LayoutUnit"), I = 17;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(away, m, std::regex("\"viewRect\":\\[-?[0-9]+,-?[0-9]+,(-?[0-9]+)")));
    const int x = std::stoi(m[1]) - u / 3 - u / 5 - 2 * I, y = u / 3;
    for (int j = 0; j < I; j++)
        for (int i = 0; i < I; i++) ASSERT_EQ(shown.At(x + i, y + j), before.At(x + i, y + j)) << i << "," << j;
}

INSTANTIATE_TEST_SUITE_P(Drops, ReconnectDrop,
                         testing::Values(Drop{"MidBurst", true, 4000}, Drop{"ThirtySeconds", false, 30000}),
                         [](const testing::TestParamInfo<Drop> &info) { return std::string(info.param.name); });

TEST_F(ReconnectRun, ElevenMinutesAwayGiveTheDisconnectBoxAndTheStopAfterTen) {
    std::string script = StartAndFeed(2) + "hangup 660000\nwait 1000\n";  // the drop: 2 s in
    script += "wait 599000\ndump\nwait 1000\ndump\nwait 70000\ndump\n";
    Played run = Play(script);
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 5u) << Joined(run.lines);
    EXPECT_EQ(DumpNumber(run.lines[0], "reconnecting"), 1);
    EXPECT_EQ(DumpNumber(run.lines[0], "reconnectAttempts"), 299);
    EXPECT_EQ(run.lines[1], kDisconnectBox);
    EXPECT_EQ(DumpNumber(run.lines[2], "running"), 0);
    EXPECT_EQ(DumpNumber(run.lines[2], "reconnecting"), 0);
    EXPECT_EQ(DumpNumber(run.lines[2], "reconnectAttempts"), 300);
    EXPECT_EQ(DumpText(run.lines[2], "utcTime"), "");
    EXPECT_TRUE(Has(run.lines[2], "\"Start GPS\\t[0]\""));
    // The receiver comes back after 11 minutes: the stopped GPS does not look.
    EXPECT_EQ(DumpNumber(run.lines[3], "reconnectAttempts"), 300);
    EXPECT_EQ(DumpNumber(run.lines[3], "running"), 0);
    EXPECT_EQ(OnlyFile("NMEA0183"), received_);
}

// The sound requests a dump lists, in order: 'P' a play, 'S' a stop.
std::string SoundCalls(const std::string &dump) {
    std::string calls;
    const std::regex call("\\{\"stop\":(true|false),\"file\":\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(dump.begin(), dump.end(), call); it != std::sregex_iterator(); ++it)
        calls += (*it)[1] == "true" ? 'S' : 'P';
    return calls;
}

// The alarm sounds for the last fix over the limit; the drop silences it, and the attempts after
// the drop play nothing; the receiver's next fast fix sounds it again.
TEST_F(ReconnectRun, TheSpeedAlarmIsSilentWhileReconnecting) {
    options_.speedAlarmOn = 1;
    options_.speedAlarmLimit = 50;  // km/h: the receiver goes 30 knots, 56 km/h
    options_.unitSystem = 0;
    std::string script = StartAndFeed(3, "30.0") + "dump\nhangup 12000\nwait 1000\ndump\n";
    for (int i = 0; i < 5; i++) script += "wait 2000\n";
    script += "dump\nwait 1000\n" + NmeaCommand(RmcBytes(16, "30.0")) + "wait 1000\n" + NmeaCommand(RmcBytes(17, "30.0")) + "dump\n";
    Played run = Play(script);
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 5u) << "four dumps, no box, the exit\n" << Joined(run.lines);
    const std::string &sounding = run.lines[0], &dropped = run.lines[1], &away = run.lines[2], &back = run.lines[3];
    EXPECT_EQ(SoundCalls(sounding), "P");
    EXPECT_TRUE(Has(sounding, "\"file\":\"alarm.wav\""));
    EXPECT_EQ(DumpNumber(dropped, "reconnecting"), 1);
    EXPECT_EQ(DumpText(dropped, "latitude"), "4807.0002") << "the last fix, over the limit, stays shown";
    EXPECT_EQ(SoundCalls(dropped), "PS");
    EXPECT_EQ(DumpNumber(away, "reconnecting"), 1);
    EXPECT_EQ(DumpNumber(away, "reconnectAttempts"), 5);
    EXPECT_EQ(SoundCalls(away), "PS") << "no sound while the attempts go on";
    EXPECT_EQ(DumpNumber(back, "reconnecting"), 0);
    EXPECT_EQ(SoundCalls(back), "PSP");
}

// Every way the user ends the GPS or the program ends the attempts at once, without a box.
struct Ending {
    const char *name;
    const char *commands;
};

class ReconnectEnd : public ReconnectRun, public testing::WithParamInterface<Ending> {};

TEST_P(ReconnectEnd, EndsTheAttemptsAtOnce) {
    Played run = Play(StartAndFeed(2) + "hangup 60000\nwait 1000\nwait 3000\n" + GetParam().commands +
                      "\nwait 120000\ndump\n");
    ASSERT_EQ(run.exitCode, 0);
    for (const std::string &line : run.lines) EXPECT_FALSE(Has(line, "icon=error")) << line;
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.lines.back(), "exit 0");
    const bool ended = Has(GetParam().commands, "Exit") || Has(GetParam().commands, "close");
    if (ended) {
        EXPECT_FALSE(Has(Joined(run.lines), "{\"ViewId\"")) << "nothing runs after the program's end";
        return;
    }
    ASSERT_EQ(run.lines.size(), 2u) << Joined(run.lines);
    EXPECT_EQ(DumpNumber(run.lines[0], "running"), 0);
    EXPECT_EQ(DumpNumber(run.lines[0], "reconnecting"), 0);
    EXPECT_EQ(DumpNumber(run.lines[0], "reconnectAttempts"), 1);
    EXPECT_TRUE(Has(run.lines[0], "\"Start GPS\\t[0]\""));
}

INSTANTIATE_TEST_SUITE_P(Endings, ReconnectEnd,
                         testing::Values(Ending{"KeyZero", "key 0x30"}, Ending{"MenuStopGps", "menu Menu>Stop GPS"},
                                         Ending{"Exit", "answer IDYES\nmenu Menu>Exit"}, Ending{"Close", "close"}),
                         [](const testing::TestParamInfo<Ending> &info) { return std::string(info.param.name); });

// The receiver on a pty behind a by-id link, driven from here while the runner plays: each
// "awaiting" line the runner prints is the cue for the next step at the pty, and `await input`
// holds the script until the program has read what was written, so the virtual clock and the
// kernel's bytes line up the same way every run.
class ReconnectPtyRun : public ReconnectRun {
protected:
    void SetUp() override {
        ReconnectRun::SetUp();
        std::filesystem::create_directories(top_ + "/by-id");
        link_ = top_ + "/by-id/usb-Satrova_GPS-if00";
        profile_ = box_.WriteProfile(96, "[ports]\nCOM3 = " + link_ + "\n[link]\nreconnect = 1\n", "Europe/Berlin");
        options_.comPort = 3;
        PlugIn();
    }
    void TearDown() override {
        if (child_.pid > 0 && ProcessRunning(child_, nullptr)) StopProcess(child_, 9, 5);
        if (master_ >= 0) close(master_);
        if (holder_ >= 0) close(holder_);
    }
    void PlugIn() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master_, 0);
        if (!firstTty_.empty() && firstTty_ == ptsname(master_)) {
            // Something else has taken the freed tty meanwhile, so the receiver comes back under another.
            holder_ = master_;
            master_ = posix_openpt(O_RDWR | O_NOCTTY);
            ASSERT_GE(master_, 0);
        }
        // Not inherited by the runner: its far end must close when this one does.
        ASSERT_EQ(fcntl(master_, F_SETFD, FD_CLOEXEC), 0);
        ASSERT_EQ(grantpt(master_), 0);
        ASSERT_EQ(unlockpt(master_), 0);
        if (firstTty_.empty()) firstTty_ = ptsname(master_);
        const std::string fresh = link_ + ".new";
        std::filesystem::remove(fresh);
        std::filesystem::create_symlink(ptsname(master_), fresh);
        std::filesystem::rename(fresh, link_);  // the link changes at once, never missing halfway
    }
    void Unplug() {
        std::filesystem::remove(link_);
        close(master_);
        master_ = -1;
    }
    void Start(const std::string &script) {
        WriteOptions();
        const std::string path = box_.Write("script.txt", script);
        child_ = StartProcess({RunnerPath(), "--device", profile_, "--out", box_.File("out"), path}, {},
                              box_.File("run.out"), box_.File("run.err"));
        ASSERT_GT(child_.pid, 0);
    }
    // Waits (bounded, in real time: the runner is another process) for its next "awaiting" line.
    void Cue(const char *what) {
        const std::string line = std::string("awaiting ") + what;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (;;) {
            std::vector<std::string> cues;
            for (const std::string &l : OutputLines(ReadWholeFile(box_.File("run.out"))))
                if (Has(l, "awaiting ")) cues.push_back(l);
            if (static_cast<int>(cues.size()) > cues_) {
                ASSERT_EQ(cues.size(), static_cast<size_t>(cues_ + 1)) << "the runner went on without its cue";
                ASSERT_EQ(cues.back(), line);
                cues_++;
                return;
            }
            ASSERT_TRUE(ProcessRunning(child_, nullptr)) << ReadWholeFile(box_.File("run.err"));
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no \"" << line << "\"";
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    void Send(const std::string &bytes) {
        Cue("input");
        ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        received_ += bytes;
    }
    Played Finish() {
        Played run;
        run.exitCode = StopProcess(child_, 0, 60);
        child_.pid = -1;
        for (const std::string &line : OutputLines(ReadWholeFile(box_.File("run.out"))))
            if (!Has(line, "awaiting ")) run.lines.push_back(line);
        return run;
    }
    std::string link_;
    Child child_;
    std::string firstTty_;  // the tty the receiver had before it was unplugged
    int master_ = -1;
    int holder_ = -1;
    int cues_ = 0;
};

std::string AwaitBytes(const std::string &bytes) { return "await input " + std::to_string(bytes.size()) + "\n"; }

TEST_F(ReconnectPtyRun, AReceiverRepluggedUnderANewTtyComesBackWithinTwoSecondsWithNoBoxAndOneLog) {
    const std::string cut = RmcBytes(3).substr(0, 30);  // half a sentence, then the far end closes
    std::string script = "key 0x30\n";
    for (int s = 0; s < 3; s++) script += "wait 1000\n" + AwaitBytes(RmcBytes(s));
    script += "wait 1000\n" + AwaitBytes(cut) + "await input end\nwait 1000\ndump\nwait 6000\ndump\n";
    script += "await file " + link_ + "\nwait 2000\n" + AwaitBytes(RmcBytes(13)) + "dump\n";
    script += "wait 1000\n" + AwaitBytes(RmcBytes(14)) + "dump\nkey 0x30\n";
    Start(script);

    for (int s = 0; s < 3; s++) Send(RmcBytes(s));
    ASSERT_EQ(std::filesystem::read_symlink(link_).string(), firstTty_);
    Send(cut);
    Cue("input");
    Unplug();
    Cue("file");
    PlugIn();
    EXPECT_NE(std::filesystem::read_symlink(link_).string(), firstTty_);
    Send(RmcBytes(13));
    Send(RmcBytes(14));
    const Played run = Finish();

    ASSERT_EQ(run.exitCode, 0) << ReadWholeFile(box_.File("run.err"));
    ASSERT_EQ(run.lines.size(), 5u) << "four dumps, no box, the exit\n" << Joined(run.lines);
    const std::string &dropped = run.lines[0], &away = run.lines[1], &back = run.lines[2], &later = run.lines[3];
    EXPECT_EQ(DumpNumber(dropped, "running"), 1);
    EXPECT_EQ(DumpNumber(dropped, "reconnecting"), 1);
    EXPECT_EQ(DumpNumber(dropped, "validFix"), 0);
    EXPECT_EQ(DumpText(dropped, "latitude"), "4807.0002") << "the last fix stays";
    EXPECT_EQ(DumpNumber(away, "reconnecting"), 1);
    EXPECT_EQ(DumpNumber(away, "reconnectAttempts"), 3) << "every 2 s, none found a tty";

    // Two seconds after the link points at the receiver again, its fix is shown.
    EXPECT_EQ(DumpNumber(back, "reconnecting"), 0);
    EXPECT_EQ(DumpNumber(back, "running"), 1);
    EXPECT_EQ(DumpNumber(back, "validFix"), 1);
    EXPECT_EQ(DumpNumber(back, "reconnectAttempts"), 4) << "the first attempt after the return opened it";
    EXPECT_EQ(DumpText(back, "latitude"), "4807.0013");
    EXPECT_EQ(DumpText(later, "latitude"), "4807.0014");
    EXPECT_EQ(DumpNumber(later, "reconnecting"), 0);
    EXPECT_EQ(run.lines[4], "exit 0");

    EXPECT_EQ(OnlyFile("NMEA0183"), received_);
}

}  // namespace
