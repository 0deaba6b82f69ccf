// The real program's SDL window, under a private Xvfb server. A process test: it checks that the
// window opens at the scaled size, and that the program ends cleanly when asked to, saving what
// the user changed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "shell/options_record.h"
#include "tests/support/runner_sandbox.h"

namespace {

const char kXvfb[] = "/usr/bin/Xvfb";
const char kXwininfo[] = "/usr/bin/xwininfo";
const char kXdotool[] = "/usr/bin/xdotool";
const char kXwd[] = "/usr/bin/xwd";

// Xvfb on a display it picks itself (-displayfd), so parallel tests never collide.
class XvfbServer {
public:
    explicit XvfbServer(const RunnerSandbox &box, const char *screen = "1024x768x24") {
        int fds[2];
        if (pipe(fds) != 0) return;
        std::fflush(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            setpgid(0, 0);
            std::string fd = std::to_string(fds[1]);
            std::string auth = box.File("xauth");
            execl(kXvfb, kXvfb, "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten",
                  "tcp", "-auth", auth.c_str(), static_cast<char *>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The server writes its display number once it accepts clients.
        std::string number;
        pollfd p = {fds[0], POLLIN, 0};
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline && poll(&p, 1, 200) >= 0) {
            if (!(p.revents & (POLLIN | POLLHUP))) continue;
            char c;
            ssize_t n = read(fds[0], &c, 1);
            if (n <= 0 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~XvfbServer() {
        if (pid_ > 0) {
            Child child{pid_, "", ""};
            StopProcess(child, SIGTERM, 10);
        }
    }
    const std::string &Display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

std::map<std::string, std::string> ProgramEnvironment(const RunnerSandbox &box, const XvfbServer &server) {
    std::filesystem::create_directories(box.File("home"));
    return {
        {"DISPLAY", server.Display()},
        {"SDL_VIDEODRIVER", "x11"},
        {"SDL_AUDIODRIVER", "dummy"},
        {"SATROVA_DEVICE", box.WriteProfile(96)},
        {"XAUTHORITY", box.File("xauth")},
        // No session bus, as on a machine without a desktop; a session bus started for the
        // program would leave its address file under this home.
        {"HOME", box.File("home")},
        {"DBUS_SESSION_BUS_ADDRESS", ""},
        {"XDG_RUNTIME_DIR", box.File("no-runtime")},
        // The X and SDL libraries keep some allocations until exit; this test is about the window.
        {"ASAN_OPTIONS", "detect_leaks=0"},
    };
}

// Polls the server's window tree until the window "Satrova" has `size` ("480x640"); false after
// 20 seconds or when the program has ended.
bool WaitForWindow(Child &program, const std::map<std::string, std::string> &env, const std::string &size,
                   std::string *why) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (!ProcessRunning(program, &status)) {
            *why = "satrova ended early with " + std::to_string(status) + ": " + ReadWholeFile(program.errPath);
            return false;
        }
        ProcessResult info = RunProcess({kXwininfo, "-root", "-tree"}, env, 10);
        *why = info.out;
        if (info.out.find("\"Satrova\"") != std::string::npos && info.out.find(size) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

TEST(SdlWindow, OpensTheScaledWindowAndClosesCleanly) {
    if (access(kXvfb, X_OK) != 0) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_EQ(access(ProgramPath().c_str(), X_OK), 0) << "build the satrova target first";
    ASSERT_EQ(access(kXwininfo, X_OK), 0) << "xwininfo (x11-utils) is needed beside Xvfb";
    RunnerSandbox box;
    XvfbServer server(box);
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";

    std::map<std::string, std::string> env = ProgramEnvironment(box, server);
    Child program = StartProcess({ProgramPath()}, env, box.File("out"), box.File("err"));
    ASSERT_GT(program.pid, 0);

    // 240 x 320 on a 1024 x 768 desktop: the largest whole factor that fits is 2.
    std::string why;
    EXPECT_TRUE(WaitForWindow(program, env, "480x640", &why)) << why;

    // Without a session bus none is started for the window (libdbus would autolaunch one, and
    // its fork can hang SDL_Init).
    EXPECT_FALSE(std::filesystem::exists(box.File("home/.dbus")));

    // SIGTERM is a quit request: the program shuts down as Exit does and ends with 0.
    int code = StopProcess(program, SIGTERM, 15);
    EXPECT_EQ(code, 0) << ReadWholeFile(box.File("err"));
}

// Logging out (or `kill`) after a change of unit: the options file holds it at the next start.
TEST(SdlWindow, SigtermAfterAUnitChangeSavesTheOptions) {
    if (access(kXvfb, X_OK) != 0) GTEST_SKIP() << "Xvfb is not installed";
    if (access(kXdotool, X_OK) != 0) GTEST_SKIP() << "xdotool is not installed";
    ASSERT_EQ(access(ProgramPath().c_str(), X_OK), 0) << "build the satrova target first";
    ASSERT_EQ(access(kXwininfo, X_OK), 0) << "xwininfo (x11-utils) is needed beside Xvfb";
    RunnerSandbox box;
    XvfbServer server(box);
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";

    std::map<std::string, std::string> env = ProgramEnvironment(box, server);
    Child program = StartProcess({ProgramPath()}, env, box.File("out"), box.File("err"));
    ASSERT_GT(program.pid, 0);
    std::string why;
    ASSERT_TRUE(WaitForWindow(program, env, "480x640", &why)) << why;

    // Menu (F2) > Unit > Imperial by the keypad, typed as a user would, then F5 turns the screen:
    // once the window is 320 x 240 (at the factor 2 that fits both ways: 640 x 480) the keys
    // before it have been handled.
    ProcessResult found = RunProcess({kXdotool, "search", "--name", "^Satrova$"}, env, 10);
    std::string window = found.out.substr(0, found.out.find('\n'));
    ASSERT_FALSE(window.empty()) << found.err;
    ProcessResult focus = RunProcess({kXdotool, "windowfocus", "--sync", window}, env, 10);
    ASSERT_EQ(focus.exitCode, 0) << focus.err;
    ProcessResult typed = RunProcess({kXdotool, "key", "--delay", "100", "F2", "Down", "Down", "Down", "Down",
                                      "Down", "Down", "Right", "Down", "Return", "F5"},
                                     env, 30);
    ASSERT_EQ(typed.exitCode, 0) << typed.err;
    ASSERT_TRUE(WaitForWindow(program, env, "640x480", &why)) << why;

    int code = StopProcess(program, SIGTERM, 15);
    EXPECT_EQ(code, 0) << ReadWholeFile(box.File("err"));
    std::string options = ReadWholeFile(box.File("appdata/Satrova/options"));
    ASSERT_EQ(options.size(), 600u);
    EXPECT_EQ(options.substr(44, 4), std::string("\x01\0\0\0", 4)) << "unitSystem: Imperial";
}

// The window's place and size as the server has it: "WxH+X+Y", "" when it is not known.
std::string Geometry(const std::map<std::string, std::string> &env, const std::string &window) {
    ProcessResult info = RunProcess({kXwininfo, "-id", window}, env, 10);
    auto value = [&](const std::string &key) {
        size_t at = info.out.find(key);
        return at == std::string::npos ? std::string("?") : std::to_string(std::atoi(info.out.c_str() + at + key.size()));
    };
    return value("Width: ") + "x" + value("Height: ") + "+" + value("Absolute upper-left X: ") + "+" +
           value("Absolute upper-left Y: ");
}

// Polls until the window has `geometry`; the last one seen in *seen.
bool WaitForGeometry(const std::map<std::string, std::string> &env, const std::string &window,
                     const std::string &geometry, std::string *seen) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        *seen = Geometry(env, window);
        if (*seen == geometry) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// A window's pixels from xwd (32 bits a pixel, 0x00RRGGBB).
struct WindowShot {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFF; }
};

bool ShootWindow(const std::map<std::string, std::string> &env, const std::string &window, WindowShot *shot) {
    ProcessResult r = RunProcess({kXwd, "-silent", "-id", window}, env, 20);
    const std::string &b = r.out;
    auto word = [&](size_t at) {
        return (static_cast<uint32_t>(static_cast<unsigned char>(b[at])) << 24) |
               (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16) |
               (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8) |
               static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3]));
    };
    if (r.exitCode != 0 || b.size() < 100) return false;
    const uint32_t header = word(0), width = word(16), height = word(20), order = word(28), bpp = word(44),
                   line = word(48), colours = word(76);
    const size_t start = header + static_cast<size_t>(colours) * 12;
    if (bpp != 32 || b.size() < start + static_cast<size_t>(line) * height) return false;
    shot->width = static_cast<int>(width);
    shot->height = static_cast<int>(height);
    shot->pixels.clear();
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const size_t at = start + static_cast<size_t>(y) * line + x * 4;
            uint32_t v = word(at);
            if (order == 0) v = ((v & 0xFF) << 24) | ((v & 0xFF00) << 8) | ((v >> 8) & 0xFF00) | (v >> 24);
            shot->pixels.push_back(v);
        }
    }
    return true;
}

class RealWindow : public testing::Test {
protected:
    void SetUp() override {
        if (access(kXvfb, X_OK) != 0) GTEST_SKIP() << "Xvfb is not installed";
        if (access(kXdotool, X_OK) != 0) GTEST_SKIP() << "xdotool is not installed";
        ASSERT_EQ(access(ProgramPath().c_str(), X_OK), 0) << "build the satrova target first";
        ASSERT_EQ(access(kXwininfo, X_OK), 0) << "xwininfo (x11-utils) is needed beside Xvfb";
        ASSERT_FALSE(server_.Display().empty()) << "Xvfb did not start";
        env_ = ProgramEnvironment(box_, server_);
        program_ = StartProcess({ProgramPath()}, env_, box_.File("out"), box_.File("err"));
        ASSERT_GT(program_.pid, 0);
        std::string why;
        // 240 x 320 on 1280 x 1024 less the frame's allowance: 4 would fit landscape, 3 both ways.
        ASSERT_TRUE(WaitForWindow(program_, env_, "720x960", &why)) << why;
        ProcessResult found = RunProcess({kXdotool, "search", "--name", "^Satrova$"}, env_, 10);
        window_ = found.out.substr(0, found.out.find('\n'));
        ASSERT_FALSE(window_.empty()) << found.err;
        ProcessResult focus = RunProcess({kXdotool, "windowfocus", "--sync", window_}, env_, 10);
        ASSERT_EQ(focus.exitCode, 0) << focus.err;
    }
    void TearDown() override {
        if (program_.pid > 0 && ProcessRunning(program_, nullptr)) StopProcess(program_, SIGTERM, 15);
    }
    ProcessResult Xdotool(const std::vector<std::string> &args) {
        std::vector<std::string> argv = {kXdotool};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunProcess(argv, env_, 30);
    }

    RunnerSandbox box_;
    XvfbServer server_{box_, "1280x1024x24"};
    std::map<std::string, std::string> env_;
    Child program_;
    std::string window_;
};

// F5 keeps the factor 3 and moves a window that would pass the right edge back onto the screen;
// a second F5 turns it back in place.
TEST_F(RealWindow, RotationKeepsTheScaleAndTheWindowOnTheScreen) {
    ASSERT_EQ(Xdotool({"windowmove", "--sync", window_, "500", "40"}).exitCode, 0);
    std::string seen;
    ASSERT_TRUE(WaitForGeometry(env_, window_, "720x960+500+40", &seen)) << seen;
    ASSERT_EQ(Xdotool({"key", "F5"}).exitCode, 0);
    EXPECT_TRUE(WaitForGeometry(env_, window_, "960x720+320+40", &seen)) << seen;  // 320 + 960 = 1280
    ASSERT_EQ(Xdotool({"key", "F5"}).exitCode, 0);
    EXPECT_TRUE(WaitForGeometry(env_, window_, "720x960+320+40", &seen)) << seen;
}

// Made 1000 x 1000 by the user, the window shows the screen at factor 3 (720 x 960), centred, on
// black; the program's screen stays 240 x 320, so F5 still turns it and refits the window.
TEST_F(RealWindow, ResizedWindowDrawsTheScreenAtAWholeFactorCentredOnBlack) {
    if (access(kXwd, X_OK) != 0) GTEST_SKIP() << "xwd (x11-apps) is not installed";
    ASSERT_EQ(Xdotool({"windowmove", "--sync", window_, "0", "0"}).exitCode, 0);
    ASSERT_EQ(Xdotool({"windowsize", "--sync", window_, "1000", "1000"}).exitCode, 0);
    std::string seen;
    ASSERT_TRUE(WaitForGeometry(env_, window_, "1000x1000+0+0", &seen)) << seen;
    WindowShot shot;
    bool drawn = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!drawn && std::chrono::steady_clock::now() < deadline) {
        ASSERT_TRUE(ShootWindow(env_, window_, &shot));
        ASSERT_EQ(shot.width, 1000);
        drawn = shot.At(0, 0) == 0 && shot.At(140, 20) != 0;
        if (!drawn) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(drawn) << std::hex << shot.At(0, 0) << " " << shot.At(140, 20);
    // The picture spans x 140..859 and y 20..979; around it black.
    for (int y : {20, 500, 979}) {
        EXPECT_EQ(shot.At(139, y), 0u) << y;
        EXPECT_EQ(shot.At(860, y), 0u) << y;
        EXPECT_EQ(shot.At(10, y), 0u) << y;
        EXPECT_EQ(shot.At(990, y), 0u) << y;
    }
    for (int x : {140, 500, 859}) {
        EXPECT_EQ(shot.At(x, 19), 0u) << x;
        EXPECT_EQ(shot.At(x, 980), 0u) << x;
    }
    // Each device pixel is a 3 x 3 block: the screen's top-left pixel fills 140..142 x 20..22.
    for (int d = 0; d < 3; ++d) EXPECT_EQ(shot.At(140 + d, 20 + d), shot.At(140, 20));
    EXPECT_NE(shot.At(140, 20), 0u);

    ASSERT_EQ(Xdotool({"key", "F5"}).exitCode, 0);
    EXPECT_TRUE(WaitForGeometry(env_, window_, "960x720+0+0", &seen)) << seen;
}

// The window manager's destroy (xdotool windowclose) ends the program as the close button does:
// the unit changed before is in the options file, and the exit code is 0.
TEST_F(RealWindow, WindowDestroyedByTheWindowSystemEndsAsExitAndSavesTheOptions) {
    ProcessResult typed = Xdotool({"key", "--delay", "100", "F2", "Down", "Down", "Down", "Down", "Down", "Down",
                                   "Right", "Down", "Return", "F5"});
    ASSERT_EQ(typed.exitCode, 0) << typed.err;
    ASSERT_TRUE(WaitForWindow(program_, env_, "960x720", &typed.out)) << typed.out;
    ASSERT_EQ(Xdotool({"windowclose", window_}).exitCode, 0);
    const int code = StopProcess(program_, 0, 30);
    const std::string err = ReadWholeFile(box_.File("err"));
    EXPECT_EQ(code, 0) << err;
    EXPECT_EQ(err.find("BadWindow"), std::string::npos) << err;
    EXPECT_EQ(err.find("terminate called"), std::string::npos) << err;
    EXPECT_NE(err.find("satrova: the window was closed by the window system; ending as Exit does\n"),
              std::string::npos) << err;
    const std::string options = ReadWholeFile(box_.File("appdata/Satrova/options"));
    ASSERT_EQ(options.size(), 600u);
    EXPECT_EQ(options.substr(44, 4), std::string("\x01\0\0\0", 4)) << "unitSystem: Imperial";
}

// A client killed by the server (xdotool windowkill, xkill) loses its display: still the options
// are saved and the program ends with 0 instead of Xlib's exit beside running threads.
TEST_F(RealWindow, KilledClientEndsAsExitAndSavesTheOptions) {
    ProcessResult typed = Xdotool({"key", "--delay", "100", "F2", "Down", "Down", "Down", "Down", "Down", "Down",
                                   "Right", "Down", "Return", "F5"});
    ASSERT_EQ(typed.exitCode, 0) << typed.err;
    ASSERT_TRUE(WaitForWindow(program_, env_, "960x720", &typed.out)) << typed.out;
    ASSERT_EQ(Xdotool({"windowkill", window_}).exitCode, 0);
    const int code = StopProcess(program_, 0, 30);
    const std::string err = ReadWholeFile(box_.File("err"));
    EXPECT_EQ(code, 0) << err;
    EXPECT_EQ(err.find("terminate called"), std::string::npos) << err;
    const std::string options = ReadWholeFile(box_.File("appdata/Satrova/options"));
    ASSERT_EQ(options.size(), 600u);
    EXPECT_EQ(options.substr(44, 4), std::string("\x01\0\0\0", 4)) << "unitSystem: Imperial";
}

TEST(SdlWindow, WithoutADisplayItSaysSo) {
    ASSERT_EQ(access(ProgramPath().c_str(), X_OK), 0) << "build the satrova target first";
    RunnerSandbox box;
    std::map<std::string, std::string> env = {
        {"DISPLAY", ":"},  // names no server
        {"WAYLAND_DISPLAY", box.File("no-wayland")},
        {"SDL_VIDEODRIVER", "x11"},
        {"SATROVA_DEVICE", box.WriteProfile(96)},
        {"ASAN_OPTIONS", "detect_leaks=0"},
    };
    ProcessResult r = RunProcess({ProgramPath()}, env, 30);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("satrova: cannot open a display"), std::string::npos) << r.err;
}

// The value of a "Key:   N kB" line of /proc/PID/status, or -1.
long StatusValue(const std::string &status, const std::string &key) {
    std::istringstream lines(status);
    for (std::string line; std::getline(lines, line);) {
        if (line.compare(0, key.size() + 1, key + ":") == 0) return std::atol(line.c_str() + key.size() + 1);
    }
    return -1;
}

// The software renderer is the default: with the GPS running on the demo drive the process maps
// no GL library, runs no GL worker threads and keeps a small resident set.
TEST(SdlWindow, PresentsWithoutTheGlStack) {
    if (access(kXvfb, X_OK) != 0) GTEST_SKIP() << "Xvfb is not installed";
    if (access(kXdotool, X_OK) != 0) GTEST_SKIP() << "xdotool is not installed";
    ASSERT_EQ(access(ProgramPath().c_str(), X_OK), 0) << "build the satrova target first";
    RunnerSandbox box;
    XvfbServer server(box);
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";

    // COM0 plays the demo drive; the options choose it and log its NMEA, which shows it runs.
    const std::string profile =
        box.WriteProfile(96, "[ports]\nCOM0 = replay:" + std::string(SATROVA_BINARY_DIR) + "/resources/demo/demo.nmea\n");
    OptionsRecord options = DefaultOptionsRecord();
    options.useBluetooth = 0;
    options.comPort = 0;
    options.logNmea = 1;
    options.keepBacklightOn = 0;
    BYTE bytes[OPTIONS_RECORD_SIZE];
    EncodeOptionsRecord(&options, bytes);
    std::filesystem::create_directories(box.File("appdata/Satrova"));
    std::ofstream(box.File("appdata/Satrova/options"), std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes), sizeof bytes);

    std::map<std::string, std::string> env = {
        {"DISPLAY", server.Display()},
        {"SDL_VIDEODRIVER", "x11"},
        {"SDL_AUDIODRIVER", "dummy"},
        {"SATROVA_DEVICE", profile},
        {"XAUTHORITY", box.File("xauth")},
        {"ASAN_OPTIONS", "detect_leaks=0"},
    };
    Child program = StartProcess({ProgramPath()}, env, box.File("out"), box.File("err"));
    ASSERT_GT(program.pid, 0);

    // The window first; then the 0 key starts the GPS, and the NMEA log shows the drive arriving.
    std::string window;
    const std::string logFolder = box.File("documents/My GPS/NMEA0183");
    bool logging = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!logging && std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (!ProcessRunning(program, &status)) {
            FAIL() << "satrova ended early with " << status << ": " << ReadWholeFile(box.File("err"));
        }
        if (window.empty()) {
            ProcessResult found = RunProcess({kXdotool, "search", "--name", "^Satrova$"}, env, 10);
            window = found.out.substr(0, found.out.find('\n'));
            if (!window.empty()) {
                RunProcess({kXdotool, "windowfocus", "--sync", window}, env, 10);
                RunProcess({kXdotool, "key", "--clearmodifiers", "0"}, env, 10);
            }
        } else {
            std::error_code error;
            for (const auto &entry : std::filesystem::directory_iterator(logFolder, error))
                logging = logging || entry.file_size(error) > 0;
        }
        if (!logging) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_FALSE(window.empty()) << "no Satrova window";
    ASSERT_TRUE(logging) << "the GPS did not start: " << ReadWholeFile(box.File("err"));

    const std::string proc = "/proc/" + std::to_string(program.pid);
    const std::string maps = ReadWholeFile(proc + "/maps");
    const std::string status = ReadWholeFile(proc + "/status");
    for (const char *library : {"libGL", "libEGL", "libGLX", "libLLVM", "_dri.so", "libgallium"})
        EXPECT_EQ(maps.find(library), std::string::npos) << library << " is mapped";
    // Without sanitizers it stays under 30 MB; their shadow memory and their own thread count extra.
    const long rssKb = StatusValue(status, "VmRSS");
    const long threads = StatusValue(status, "Threads");
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    const bool sanitized = true;
#else
    const bool sanitized = false;
#endif
    ASSERT_GT(rssKb, 0) << status;
    if (!sanitized) {
        EXPECT_LT(rssKb, 30 * 1024) << status;
    }
    EXPECT_LE(threads, sanitized ? 6 : 4) << status;

    int code = StopProcess(program, SIGTERM, 15);
    EXPECT_EQ(code, 0) << ReadWholeFile(box.File("err"));
}

}  // namespace
