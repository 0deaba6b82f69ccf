// The runtime folder holds the named mutexes and the window list. Only a real folder of this user
// that nobody else may write into is used; anything else is named on stderr and the run goes on
// in a private folder. Inside it no link is followed.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "core_fixture.h"

namespace {

namespace fs = std::filesystem;

// Prepares a path on disk, points the profile's runtime folder at it, then creates a named mutex
// and a window so that the platform has to use the folder. The verdict comes from the text
// captured on stderr and from the files found afterwards. Tests that leave the profile alone work
// directly in runtime_, the fixture's own folder, and plant links or leftovers there first.
// Whatever is planted must be in place before UseRuntimeFolder runs, because that call is what
// makes the platform write.
const wchar_t kClass[] = L"RuntimeFolderTest";
// The end of a window list line: class and title, each after a tab. What stands before the first
// tab is not compared.
const char kLine[] = "\tRuntimeFolderTest\tRuntime test\n";

std::string Pid() { return std::to_string(getpid()); }

// A file that cannot be opened gives an empty string, so a missing window list fails the
// comparison in the caller instead of throwing here.
std::string ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The size test must come first: with a shorter text the subtraction would wrap around and compare
// would throw.
bool EndsWith(const std::string &text, const std::string &tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

class RuntimeFolderTest : public CoreTest {
protected:
    void TearDown() override {
        // Both handles stay null when a test is skipped, fails early or never calls
        // UseRuntimeFolder, hence the checks.
        if (window_ != nullptr) DestroyWindow(window_);
        if (mutex_ != nullptr) CloseHandle(mutex_);
        CoreTest::TearDown();
    }
    // A named mutex and a top-level window put their files into the runtime folder. Returns what
    // was said on stderr meanwhile.
    std::string UseRuntimeFolder() {
        // Capturing starts before the mutex is made, since the first use of the folder may already
        // print the message.
        testing::internal::CaptureStderr();
        mutex_ = CreateMutexW(nullptr, FALSE, L"Lock");
        RegisterTestClass(kClass, DefWindowProcW);
        window_ = CreateWindowExW(0, kClass, L"Runtime test", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
        return testing::internal::GetCapturedStderr();
    }
    // The folder holds this process's lock file and window list.
    static void ExpectInUse(const std::string &folder) {
        struct stat st;
        // lstat does not follow a link, so a link to a good folder would fail the S_ISDIR check
        // below. A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(lstat(folder.c_str(), &st), 0) << folder;
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_uid, geteuid());
        // 0022 are the write bits of group and others: 0755 & 0022 is 0 and passes, 0770 & 0022 is
        // 0020 and fails.
        EXPECT_EQ(st.st_mode & 0022, 0u) << folder;
        // The file that belongs to the mutex name used in UseRuntimeFolder; the two have to change
        // together.
        EXPECT_TRUE(fs::is_regular_file(folder + "/mutex/m4c6f636b"));
        EXPECT_TRUE(EndsWith(ReadFile(folder + "/windows/" + Pid() + ".win"), kLine)) << folder;
    }
    std::string Sandboxed(const char *name) const { return runtime_ + "/" + name; }
    HANDLE mutex_ = nullptr;
    HWND window_ = nullptr;
};

// How a folder under the default name can be prepared, and what the message says about it.
struct RefusedCase {
    // Also becomes the last part of the test's name, so it must be unique and hold only letters,
    // digits and underscores.
    const char *name;
    // Compared word for word with the message, between "is not used: " and the full stop.
    const char *reason;
    bool needsRoot;  // chown to another user
    // Runs while neither path exists yet. Only the link case makes use of the second path.
    void (*prepare)(const std::string &folder, const std::string &elsewhere);
};

const RefusedCase kRefused[] = {
    {"OwnedByAnotherUser", "it belongs to another user", true,
     [](const std::string &folder, const std::string &) {
         ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
         // Runs only as root, so the effective user is 0 and the new owner is certain to differ.
         ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
     }},
    {"WritableByEveryone", "other users may write into it", false,
     [](const std::string &folder, const std::string &) {
         ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
         // mkdir's mode is cut by the umask (0777 with umask 022 gives 0755), so the write bits
         // have to be set by chmod.
         ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
     }},
    {"WritableByTheGroup", "other users may write into it", false,
     [](const std::string &folder, const std::string &) {
         ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
         ASSERT_EQ(chmod(folder.c_str(), 0770), 0);
     }},
    {"ALinkToAGoodFolder", "it is a symbolic link", false,
     [](const std::string &folder, const std::string &elsewhere) {
         // The target would be accepted by itself, which leaves the link as the only reason to
         // refuse.
         ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
         ASSERT_EQ(symlink(elsewhere.c_str(), folder.c_str()), 0);
     }},
    {"AFile", "it is not a folder", false,
     [](const std::string &folder, const std::string &) { std::ofstream(folder) << "x"; }},
};

// GoogleTest finds this by its name and prints the case's name instead of the bytes of the struct.
void PrintTo(const RefusedCase &c, std::ostream *out) { *out << c.name; }

class RefusedFolderTest : public RuntimeFolderTest, public testing::WithParamInterface<RefusedCase> {};

// The message is taken apart as head, path, tail. Head and tail are known in full, so what remains
// between them is the private folder, which is then checked like a regular one.
TEST_P(RefusedFolderTest, IsNamedOnStderrAndAPrivateFolderIsUsed) {
    const RefusedCase &c = GetParam();
    if (c.needsRoot && geteuid() != 0) GTEST_SKIP() << "giving a folder to another user needs root";
    const std::string folder = Sandboxed(("satrova-" + std::to_string(getuid())).c_str());
    const std::string elsewhere = Sandboxed("elsewhere");
    // An ASSERT inside the lambda only returns from the lambda; this wrapper makes the test stop
    // too.
    ASSERT_NO_FATAL_FAILURE(c.prepare(folder, elsewhere));
    PlatformMutableProfile().runtime = folder;

    const std::string said = UseRuntimeFolder();
    ASSERT_NE(mutex_, nullptr);
    ASSERT_NE(window_, nullptr);

    const std::string head = "satrova: the runtime folder " + folder + " is not used: " + c.reason + ". This run uses ";
    const std::string tail = " instead, so other runs of Satrova do not see it and it does not see them.\n";
    ASSERT_EQ(said.compare(0, head.size(), head), 0) << said;
    ASSERT_TRUE(EndsWith(said, tail)) << said;
    const std::string own = said.substr(head.size(), said.size() - head.size() - tail.size());
    // rfind with position 0 looks at the start only, so this is a prefix test: for user 1000 the
    // path must begin with /tmp/satrova-1000-.
    EXPECT_EQ(own.rfind("/tmp/satrova-" + std::to_string(getuid()) + "-", 0), 0u) << own;
    ExpectInUse(own);

    // Nothing was put into the refused folder, nor where its link points.
    std::error_code ec;
    // The overload with an error code does not throw, which matters where the refused path is a
    // plain file and has nothing below it.
    EXPECT_FALSE(fs::exists(folder + "/mutex", ec));
    EXPECT_FALSE(fs::exists(folder + "/windows", ec));
    EXPECT_FALSE(fs::exists(elsewhere + "/mutex", ec));
    EXPECT_FALSE(fs::exists(elsewhere + "/windows", ec));

    // Said once: more use of the same folder keeps quiet.
    testing::internal::CaptureStderr();
    HANDLE again = CreateMutexW(nullptr, FALSE, L"Lock");
    // Finding the mutex already there shows that the second call looked in the same private
    // folder. The error has to be read before another call can change it.
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    CloseHandle(again);
    SetWindowTextW(window_, L"Runtime test");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

INSTANTIATE_TEST_SUITE_P(Folders, RefusedFolderTest, testing::ValuesIn(kRefused),
                         [](const testing::TestParamInfo<RefusedCase> &info) { return std::string(info.param.name); });

TEST_F(RuntimeFolderTest, AMissingFolderIsMadeForThisUserOnly) {
    // The parents a and b are missing as well, so the whole chain has to be made.
    const std::string folder = Sandboxed("a/b/run");
    PlatformMutableProfile().runtime = folder;
    EXPECT_EQ(UseRuntimeFolder(), "");
    struct stat st;
    ASSERT_EQ(lstat(folder.c_str(), &st), 0);
    // Stricter than ExpectInUse: the mask includes the set-id and sticky bits, and reading by
    // others is ruled out too.
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    ExpectInUse(folder);
}

TEST_F(RuntimeFolderTest, AFolderOthersMayOnlyReadIsUsed) {
    const std::string folder = Sandboxed("run");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    PlatformMutableProfile().runtime = folder;
    EXPECT_EQ(UseRuntimeFolder(), "");
    ExpectInUse(folder);
}

TEST_F(RuntimeFolderTest, TheDeviceProfilesFolderIsCheckedToo) {
    // A copy, because loading the ini file changes the shared profile; it is put back right after
    // the folder was used.
    const DeviceProfile saved = PlatformProfile();
    const std::string folder = Sandboxed("run");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
    const std::string ini = Sandboxed("device.ini");
    std::ofstream(ini) << "[folders]\nruntime = run\n";
    ASSERT_TRUE(PlatformLoadProfile(ini.c_str()));
    // The relative name in the ini file is resolved against the folder the file lies in.
    ASSERT_EQ(PlatformProfile().runtime, folder);

    const std::string said = UseRuntimeFolder();
    PlatformMutableProfile() = saved;
    EXPECT_EQ(said.rfind("satrova: the runtime folder " + folder + " is not used: other users may write into it.", 0),
              0u)
        << said;
    std::error_code ec;
    EXPECT_FALSE(fs::exists(folder + "/mutex", ec));
    EXPECT_FALSE(fs::exists(folder + "/windows", ec));
}

// Opening the temporary name for writing without a check would empty the file behind the link. The
// text must survive both the creation of the window and a change of its title, and the link itself
// must still be there.
TEST_F(RuntimeFolderTest, ALinkUnderTheWindowListsTemporaryNameLeavesItsTargetAlone) {
    const std::string victim = Sandboxed("victim.txt");
    std::ofstream(victim) << "precious\n";
    ASSERT_EQ(mkdir(Sandboxed("windows").c_str(), 0700), 0);
    const std::string planted = Sandboxed(("windows/" + Pid() + ".win.tmp").c_str());
    ASSERT_EQ(symlink(victim.c_str(), planted.c_str()), 0);

    UseRuntimeFolder();
    ASSERT_NE(window_, nullptr);
    SetWindowTextW(window_, L"Another title");

    EXPECT_EQ(ReadFile(victim), "precious\n");
    struct stat st;
    ASSERT_EQ(lstat(planted.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(fs::read_symlink(planted).string(), victim);
}

// The counterpart of the link case: a plain file under the same name is no obstacle. Afterwards
// the temporary name is gone and the finished list stands under its final name.
TEST_F(RuntimeFolderTest, AWindowListLeftUnderTheTemporaryNameIsReplaced) {
    ASSERT_EQ(mkdir(Sandboxed("windows").c_str(), 0700), 0);
    std::ofstream(Sandboxed(("windows/" + Pid() + ".win.tmp").c_str())) << "1\tOld\tleft by a crash\n";
    UseRuntimeFolder();
    ExpectInUse(runtime_);
    EXPECT_FALSE(fs::exists(Sandboxed(("windows/" + Pid() + ".win.tmp").c_str())));
}

TEST_F(RuntimeFolderTest, ALinkUnderALockFilesNameMakesTheMutexFail) {
    ASSERT_EQ(mkdir(Sandboxed("mutex").c_str(), 0700), 0);
    // The target does not exist, so a create that followed the link would make it; its absence at
    // the end proves that none did.
    const std::string target = Sandboxed("made-through-the-link");
    ASSERT_EQ(symlink(target.c_str(), Sandboxed("mutex/m4c6f636b").c_str()), 0);
    EXPECT_EQ(CreateMutexW(nullptr, FALSE, L"Lock"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(fs::exists(target));
}

}  // namespace
