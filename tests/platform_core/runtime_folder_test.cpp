// The runtime folder holds the named mutexes and the window list. Only a real folder of this user
// that nobody else may write into is used; anything else is named on stderr and the run goes on
// in the next of the user's own folders, the same for every run. Inside it no link is followed.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>

#include <fstream>
#include <optional>
#include <sstream>

#include "core_fixture.h"

namespace {

namespace fs = std::filesystem;

// UseRuntimeFolder registers this class and ExpectInUse looks for it in the window list, so the
// class name and the title here must match the ones in kLine.
const wchar_t kClass[] = L"RuntimeFolderTest";
// The end of the window's line in the list. The field before the first tab is left out, so the
// check holds whatever number stands there.
const char kLine[] = "\tRuntimeFolderTest\tRuntime test\n";

std::string Pid() { return std::to_string(getpid()); }

// A missing file reads as empty text, so a check of its content fails as an expectation instead of
// throwing.
std::string ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool EndsWith(const std::string &text, const std::string &tail) {
    // The size check comes first because the subtraction is unsigned: a text shorter than the tail
    // would give a huge start position, and compare would throw.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The variables the default folders come from point into the sandbox: $XDG_RUNTIME_DIR a
// folder of this user, $TMPDIR a stand-in for /tmp, a home with nothing in it.
const char *const kFolderVariables[] = {"XDG_RUNTIME_DIR", "XDG_STATE_HOME", "HOME", "TMPDIR"};

// Runs each test against folders below the temporary one. A test sets the stage with Sandboxed and
// Prepared, points the profile's runtime at a folder, calls UseRuntimeFolder once and then checks
// the message and, with ExpectInUse, the folder that was really taken. The environment is shared
// by the whole process, so SetUp saves it and TearDown puts it back.
class RuntimeFolderTest : public CoreTest {
protected:
    void SetUp() override {
        // Must come first: it sets runtime_, which Sandboxed builds on, and makes that folder the
        // profile's runtime. Tests that leave the profile alone therefore use the sandbox root
        // itself.
        CoreTest::SetUp();
        for (const char *name : kFolderVariables) {
            const char *value = std::getenv(name);
            // An unset variable is kept as nullopt, apart from one set to an empty value, so that
            // TearDown can unset it again.
            saved_.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
        ASSERT_EQ(mkdir(Sandboxed("xdg").c_str(), 0700), 0);
        ASSERT_EQ(mkdir(Sandboxed("home").c_str(), 0700), 0);
        ASSERT_EQ(mkdir(Sandboxed("tmp").c_str(), 0700), 0);
        // mkdir's mode is cut by the umask, so the wide bits need a chmod of their own. The sticky
        // bit (01000) makes this folder behave like /tmp.
        ASSERT_EQ(chmod(Sandboxed("tmp").c_str(), 01777), 0);
        setenv("XDG_RUNTIME_DIR", Sandboxed("xdg").c_str(), 1);
        unsetenv("XDG_STATE_HOME");
        setenv("HOME", Sandboxed("home").c_str(), 1);
        setenv("TMPDIR", Sandboxed("tmp").c_str(), 1);
    }
    void TearDown() override {
        // The window and the mutex go while the sandbox variables are still in force. Both may be
        // null, as in a skipped test or one that expects the mutex to fail.
        if (window_ != nullptr) DestroyWindow(window_);
        if (mutex_ != nullptr) CloseHandle(mutex_);
        for (const auto &[name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
        CoreTest::TearDown();
    }
    // A named mutex and a top-level window put their files into the runtime folder. Returns what
    // was said on stderr meanwhile.
    std::string UseRuntimeFolder() {
        // Capturing starts before the first use of the folder, since that is when a refusal is
        // printed. Nothing is asserted here: callers check mutex_ and window_ where it matters.
        // gtest allows one capture at a time, so this must not be called inside another.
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
        // lstat looks at the entry itself, so a symbolic link to a good folder would fail the
        // S_ISDIR check below.
        ASSERT_EQ(lstat(folder.c_str(), &st), 0) << folder;
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_uid, geteuid());
        // 0022 holds the write bits of group and others: 0755 & 0022 is 0 and passes, 0770 & 0022
        // is 0020 and fails.
        EXPECT_EQ(st.st_mode & 0022, 0u) << folder;
        // This is the file of the mutex that UseRuntimeFolder names "Lock". Another name there
        // needs another file name here and in the lock file link test.
        EXPECT_TRUE(fs::is_regular_file(folder + "/mutex/m4c6f636b"));
        EXPECT_TRUE(EndsWith(ReadFile(folder + "/windows/" + Pid() + ".win"), kLine)) << folder;
    }
    // Built on runtime_, not on the profile's folder, so it keeps pointing into the sandbox after
    // a test has changed the profile.
    std::string Sandboxed(const char *name) const { return runtime_ + "/" + name; }
    // A folder another user prepared: everyone may write into it.
    std::string Prepared(const char *name) const {
        const std::string folder = Sandboxed(name);
        // Missing parents are made as well, but only the last folder is opened to everyone: for
        // "xdg/satrova" the xdg folder keeps its 0700.
        std::filesystem::create_directories(folder);
        chmod(folder.c_str(), 0777);
        return folder;
    }
    HANDLE mutex_ = nullptr;
    HWND window_ = nullptr;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// How a folder under the default name can be prepared, and what the message says about it.
struct RefusedCase {
    const char *name;
    const char *reason;
    bool needsRoot;  // chown to another user
    // Captureless lambdas fit this plain function pointer. They return void so that ASSERT macros
    // work in them, but a failure only leaves the lambda; the caller wraps the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test too.
    void (*prepare)(const std::string &folder, const std::string &elsewhere);
};

const RefusedCase kRefused[] = {
    {"OwnedByAnotherUser", "it belongs to another user", true,
     [](const std::string &folder, const std::string &) {
         ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
         ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
     }},
    {"WritableByEveryone", "other users may write into it", false,
     [](const std::string &folder, const std::string &) {
         ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
         // The chmod makes the mode exact. With a umask of 022, mkdir with 0777 alone would give
         // 0755, which is accepted.
         ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
     }},
    {"WritableByTheGroup", "other users may write into it", false,
     [](const std::string &folder, const std::string &) {
         ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
         ASSERT_EQ(chmod(folder.c_str(), 0770), 0);
     }},
    {"ALinkToAGoodFolder", "it is a symbolic link", false,
     [](const std::string &folder, const std::string &elsewhere) {
         ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
         ASSERT_EQ(symlink(elsewhere.c_str(), folder.c_str()), 0);
     }},
    {"AFile", "it is not a folder", false,
     [](const std::string &folder, const std::string &) { std::ofstream(folder) << "x"; }},
};

// gtest finds this by argument type and prints the case's name in failure messages instead of its
// raw bytes.
void PrintTo(const RefusedCase &c, std::ostream *out) { *out << c.name; }

class RefusedFolderTest : public RuntimeFolderTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedFolderTest, IsNamedOnStderrAndTheUsersRuntimeFolderIsUsed) {
    const RefusedCase &c = GetParam();
    // Skipping leaves the body before anything is created; TearDown still runs and finds both
    // handles null.
    if (c.needsRoot && geteuid() != 0) GTEST_SKIP() << "giving a folder to another user needs root";
    const std::string folder = Sandboxed(("satrova-" + std::to_string(getuid())).c_str());
    const std::string elsewhere = Sandboxed("elsewhere");
    ASSERT_NO_FATAL_FAILURE(c.prepare(folder, elsewhere));
    PlatformMutableProfile().runtime = folder;

    const std::string said = UseRuntimeFolder();
    ASSERT_NE(mutex_, nullptr);
    ASSERT_NE(window_, nullptr);

    // The message is head, then the folder chosen, then tail. Both ends are asserted first,
    // because substr throws when the text is shorter than head; what remains between them is the
    // folder's path.
    const std::string head = "satrova: the runtime folder " + folder + " is not used: " + c.reason + ". This run uses ";
    const std::string tail = " instead.\n";
    ASSERT_EQ(said.compare(0, head.size(), head), 0) << said;
    ASSERT_TRUE(EndsWith(said, tail)) << said;
    const std::string own = said.substr(head.size(), said.size() - head.size() - tail.size());
    EXPECT_EQ(own, Sandboxed("xdg/satrova"));
    ExpectInUse(own);

    // Nothing was put into the refused folder, nor where its link points.
    std::error_code ec;
    // The error_code overload answers false where the lookup fails, instead of throwing. In the
    // link case these two paths lead through the link into elsewhere.
    EXPECT_FALSE(fs::exists(folder + "/mutex", ec));
    EXPECT_FALSE(fs::exists(folder + "/windows", ec));
    EXPECT_FALSE(fs::exists(elsewhere + "/mutex", ec));
    EXPECT_FALSE(fs::exists(elsewhere + "/windows", ec));

    // Said once: more use of the same folder keeps quiet.
    testing::internal::CaptureStderr();
    HANDLE again = CreateMutexW(nullptr, FALSE, L"Lock");
    // Read before CloseHandle, which may itself change the last error. mutex_ is still open, so
    // the name is known to exist.
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    CloseHandle(again);
    SetWindowTextW(window_, L"Runtime test");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

INSTANTIATE_TEST_SUITE_P(Folders, RefusedFolderTest, testing::ValuesIn(kRefused),
                         [](const testing::TestParamInfo<RefusedCase> &info) { return std::string(info.param.name); });

TEST_F(RuntimeFolderTest, AMissingFolderIsMadeForThisUserOnly) {
    // None of the three levels exists yet. Only the last one's mode is checked here; FallBackTest
    // checks the parents it has made.
    const std::string folder = Sandboxed("a/b/run");
    PlatformMutableProfile().runtime = folder;
    EXPECT_EQ(UseRuntimeFolder(), "");
    struct stat st;
    ASSERT_EQ(lstat(folder.c_str(), &st), 0);
    // 07777 takes in the set-id and sticky bits too, so the mode must be exactly 0700.
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    ExpectInUse(folder);
}

TEST_F(RuntimeFolderTest, AFolderOthersMayOnlyReadIsUsed) {
    const std::string folder = Sandboxed("run");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    // Reading and entering are harmless to the check, which looks at write bits only: 0755 has
    // none for group or others.
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    PlatformMutableProfile().runtime = folder;
    EXPECT_EQ(UseRuntimeFolder(), "");
    ExpectInUse(folder);
}

TEST_F(RuntimeFolderTest, TheDeviceProfilesFolderIsCheckedToo) {
    // A copy, not a reference: PlatformLoadProfile changes the profile itself, and the copy is put
    // back once the folder has been used.
    const DeviceProfile saved = PlatformProfile();
    const std::string folder = Sandboxed("run");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
    const std::string ini = Sandboxed("device.ini");
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before it is loaded. The relative "run" is expected to resolve against the folder the ini
    // file lies in.
    std::ofstream(ini) << "[folders]\nruntime = run\n";
    ASSERT_TRUE(PlatformLoadProfile(ini.c_str()));
    ASSERT_EQ(PlatformProfile().runtime, folder);

    const std::string said = UseRuntimeFolder();
    PlatformMutableProfile() = saved;
    // rfind with position 0 can match only at the start, so this is a "starts with" test.
    EXPECT_EQ(said.rfind("satrova: the runtime folder " + folder + " is not used: other users may write into it.", 0),
              0u)
        << said;
    std::error_code ec;
    EXPECT_FALSE(fs::exists(folder + "/mutex", ec));
    EXPECT_FALSE(fs::exists(folder + "/windows", ec));
}

TEST_F(RuntimeFolderTest, ALinkUnderTheWindowListsTemporaryNameLeavesItsTargetAlone) {
    const std::string victim = Sandboxed("victim.txt");
    std::ofstream(victim) << "precious\n";
    ASSERT_EQ(mkdir(Sandboxed("windows").c_str(), 0700), 0);
    const std::string planted = Sandboxed(("windows/" + Pid() + ".win.tmp").c_str());
    // The profile still names the sandbox root, so this is the very name the process would write
    // its list under before putting it in place.
    ASSERT_EQ(symlink(victim.c_str(), planted.c_str()), 0);

    UseRuntimeFolder();
    ASSERT_NE(window_, nullptr);
    // Changing the title gives the list a second reason to be written. Neither attempt may write
    // through the link or replace it, and the window is made all the same.
    SetWindowTextW(window_, L"Another title");

    EXPECT_EQ(ReadFile(victim), "precious\n");
    struct stat st;
    ASSERT_EQ(lstat(planted.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(fs::read_symlink(planted).string(), victim);
}

TEST_F(RuntimeFolderTest, AWindowListLeftUnderTheTemporaryNameIsReplaced) {
    ASSERT_EQ(mkdir(Sandboxed("windows").c_str(), 0700), 0);
    // Unlike the planted link above, this is a plain file of this user. It must not block the new
    // list: the final name holds the current window and the temporary name is gone.
    std::ofstream(Sandboxed(("windows/" + Pid() + ".win.tmp").c_str())) << "1\tOld\tleft by a crash\n";
    UseRuntimeFolder();
    ExpectInUse(runtime_);
    EXPECT_FALSE(fs::exists(Sandboxed(("windows/" + Pid() + ".win.tmp").c_str())));
}

TEST_F(RuntimeFolderTest, ALinkUnderALockFilesNameMakesTheMutexFail) {
    ASSERT_EQ(mkdir(Sandboxed("mutex").c_str(), 0700), 0);
    const std::string target = Sandboxed("made-through-the-link");
    // The target does not exist, so opening the lock file for creation through the link would make
    // it. Its absence afterwards shows the link was not followed.
    ASSERT_EQ(symlink(target.c_str(), Sandboxed("mutex/m4c6f636b").c_str()), 0);
    EXPECT_EQ(CreateMutexW(nullptr, FALSE, L"Lock"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(fs::exists(target));
}

// Where a refused folder sends the run: the first of the user's own folders that can be used.
struct FallBackCase {
    const char *name;
    // Takes the base fixture because FallBackTest is declared only after this struct; the cases
    // cast it back, which is valid since the test passes itself.
    void (*prepare)(RuntimeFolderTest &test);
    const char *used;     // below the sandbox
    const char *refused;  // the default folders named as refused on the way, in order
};

// Makes the two protected helpers public, so the lambdas in the table, which are no members, can
// call them.
class FallBackTest : public RuntimeFolderTest, public testing::WithParamInterface<FallBackCase> {
public:
    using RuntimeFolderTest::Prepared;
    using RuntimeFolderTest::Sandboxed;
};

void PrintTo(const FallBackCase &c, std::ostream *out) { *out << c.name; }

// Together the cases show the order: satrova in XDG_RUNTIME_DIR, then satrova/run in
// XDG_STATE_HOME or, with that unset, in .local/state of the home, and last a folder with the
// user's id in TMPDIR.
const FallBackCase kFallBacks[] = {
    {"TheStateHome", [](RuntimeFolderTest &) {
         unsetenv("XDG_RUNTIME_DIR");
     }, "home/.local/state/satrova/run", ""},
    {"XdgStateHome", [](RuntimeFolderTest &t) {
         unsetenv("XDG_RUNTIME_DIR");
         setenv("XDG_STATE_HOME", static_cast<FallBackTest &>(t).Sandboxed("state").c_str(), 1);
     }, "state/satrova/run", ""},
    {"PastAPreparedRuntimeFolder", [](RuntimeFolderTest &t) {
         static_cast<FallBackTest &>(t).Prepared("xdg/satrova");
     }, "home/.local/state/satrova/run", "xdg/satrova"},
    {"TheTemporaryFolderLast", [](RuntimeFolderTest &t) {
         unsetenv("XDG_RUNTIME_DIR");
         // A plain file where a parent folder is needed: nothing can be made below it, so the
         // state home drops out.
         std::ofstream(static_cast<FallBackTest &>(t).Sandboxed("home/.local")) << "a file";
     }, "tmp/satrova-UID", "home/.local/state/satrova/run"},
};

TEST_P(FallBackTest, EveryRunOfTheUserLandsInTheSameFolder) {
    const FallBackCase &c = GetParam();
    const std::string folder = Prepared("satrova-run");
    PlatformMutableProfile().runtime = folder;
    c.prepare(*this);
    std::string used = Sandboxed(c.used);
    // The table is constant and cannot know the user's id, so the UID mark is replaced here: for
    // user 1000, tmp/satrova-UID becomes tmp/satrova-1000.
    if (size_t uid = used.find("UID"); uid != std::string::npos) used.replace(uid, 3, std::to_string(getuid()));

    const std::string said = UseRuntimeFolder();
    std::string expected = "satrova: the runtime folder " + folder + " is not used: other users may write into it";
    // Each refusal has a line of its own, and only the last goes on to name the folder used. The
    // second reason is left open, as it differs between cases.
    if (c.refused[0] != '\0') expected += ".\nsatrova: the runtime folder " + Sandboxed(c.refused) + " is not used: ";
    ASSERT_EQ(said.rfind(expected, 0), 0u) << said;
    EXPECT_TRUE(EndsWith(said, ". This run uses " + used + " instead.\n")) << said;
    ExpectInUse(used);
    // Made for this user only, parents too.
    for (std::string at = used; at.size() > Sandboxed("").size(); at = fs::path(at).parent_path().string()) {
        struct stat st;
        ASSERT_EQ(lstat(at.c_str(), &st), 0) << at;
        // The walk goes from the used folder up to the sandbox root. Modes are checked only for
        // folders the run had to make: for home/.local/state/satrova/run that is run, satrova,
        // state and .local, while home, made by SetUp, does not match "home/".
        if (at.rfind(Sandboxed("home/"), 0) == 0 || at.rfind(Sandboxed("state"), 0) == 0) {
            EXPECT_EQ(st.st_mode & 07777, 0700u) << at;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, FallBackTest, testing::ValuesIn(kFallBacks),
                         [](const testing::TestParamInfo<FallBackCase> &info) { return std::string(info.param.name); });

// Missing parents are made, but never through a link another user planted, nor in a folder
// everyone may write into unless it is sticky (as /tmp is).
struct ParentCase {
    const char *name;
    bool needsRoot;
    void (*prepare)(const std::string &parent, const std::string &elsewhere);
    const char *reason;  // "" when the folder is used
};

const ParentCase kParents[] = {
    {"ALinkAnotherUserMade", true,
     [](const std::string &parent, const std::string &elsewhere) {
         ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
         ASSERT_EQ(symlink(elsewhere.c_str(), parent.c_str()), 0);
         // lchown changes the owner of the link itself; chown would follow it and give away the
         // folder behind it.
         ASSERT_EQ(lchown(parent.c_str(), 65534, 65534), 0);
     },
     " is a link another user made"},
    {"AFolderEveryoneMayWriteInto", false,
     [](const std::string &parent, const std::string &) {
         ASSERT_EQ(mkdir(parent.c_str(), 0700), 0);
         ASSERT_EQ(chmod(parent.c_str(), 0777), 0);
     },
     ""},
    {"AStickyFolderEveryoneMayWriteInto", false,
     [](const std::string &parent, const std::string &) {
         ASSERT_EQ(mkdir(parent.c_str(), 0700), 0);
         // In a sticky folder only an entry's owner, the folder's owner or root may rename or
         // remove the entry, so other users cannot swap a folder once it is made. Without that
         // bit, as in the case above, they could.
         ASSERT_EQ(chmod(parent.c_str(), 01777), 0);
     },
     nullptr},
    {"AFolderOfAnotherUser", true,
     [](const std::string &parent, const std::string &) {
         ASSERT_EQ(mkdir(parent.c_str(), 0755), 0);
         ASSERT_EQ(chown(parent.c_str(), 65534, 65534), 0);
     },
     " belongs to another user"},
};

void PrintTo(const ParentCase &c, std::ostream *out) { *out << c.name; }

class ParentTest : public RuntimeFolderTest, public testing::WithParamInterface<ParentCase> {};

TEST_P(ParentTest, IsPassedOnlyWhenNoOtherUserCouldPrepareIt) {
    const ParentCase &c = GetParam();
    if (c.needsRoot && geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
    const std::string parent = Sandboxed("parent"), elsewhere = Sandboxed("elsewhere");
    ASSERT_NO_FATAL_FAILURE(c.prepare(parent, elsewhere));
    // Both a and run are missing, so the parent has to be judged before anything is made in it.
    const std::string folder = parent + "/a/run";
    PlatformMutableProfile().runtime = folder;

    const std::string said = UseRuntimeFolder();
    // A null reason marks the case in which the folder is used without a word.
    if (c.reason == nullptr) {
        EXPECT_EQ(said, "");
        ExpectInUse(folder);
        return;
    }
    // The two wordings place the path differently: "other users may write into" has it at the end,
    // while the other reasons follow it, as in "<parent> belongs to another user".
    std::string reason = c.reason[0] == '\0' ? "other users may write into " + parent : parent + c.reason;
    // The whole text is compared, so a second refusal or any extra line fails as well.
    EXPECT_EQ(said, "satrova: the runtime folder " + folder + " is not used: " + reason + ". This run uses " +
                        Sandboxed("xdg/satrova") + " instead.\n");
    ExpectInUse(Sandboxed("xdg/satrova"));
    std::error_code ec;
    EXPECT_FALSE(fs::exists(elsewhere + "/a", ec));
    EXPECT_FALSE(fs::exists(parent + "/a", ec));
}

INSTANTIATE_TEST_SUITE_P(Folders, ParentTest, testing::ValuesIn(kParents),
                         [](const testing::TestParamInfo<ParentCase> &info) { return std::string(info.param.name); });

TEST_F(RuntimeFolderTest, WithNoFolderAtAllTheRunGoesOnAndSaysSo) {
    const std::string folder = Prepared("satrova-run");
    PlatformMutableProfile().runtime = folder;
    // From here on each fall-back is blocked in turn: the runtime folder and the temporary one are
    // open to everyone, and the state home's parent is a file.
    Prepared("xdg/satrova");
    std::ofstream(Sandboxed("home/.local")) << "a file";
    const std::string tmp = "tmp/satrova-" + std::to_string(getuid());
    Prepared(tmp.c_str());

    const std::string said = UseRuntimeFolder();
    EXPECT_TRUE(EndsWith(said, "satrova: no runtime folder can be used: this run goes on without the "
                               "single-instance check, so it does not see another run of Satrova and "
                               "another run does not see it.\n"))
        << said;
    ASSERT_NE(mutex_, nullptr);
    EXPECT_NE(window_, nullptr);
    // The name still holds within the process.
    testing::internal::CaptureStderr();
    HANDLE again = CreateMutexW(nullptr, FALSE, L"Lock");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    CloseHandle(again);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // Closing the last handle frees the name even without a lock file. The new mutex goes into
    // mutex_, so TearDown closes that one and not the handle closed here.
    CloseHandle(mutex_);
    mutex_ = CreateMutexW(nullptr, FALSE, L"Lock");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    for (const std::string &refused : {std::string("satrova-run"), std::string("xdg/satrova"), tmp})
        EXPECT_TRUE(fs::is_empty(Sandboxed(refused.c_str()))) << refused;
}

// A bound unix socket, as a run leaves it.
void MakeSocket(const std::string &path) {
    // Binding creates the entry in the file system and closing the descriptor does not remove it,
    // which leaves what a killed run would. The path must fit into sun_path, since snprintf cuts a
    // longer one.
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0) << path;
    close(fd);
}

TEST_F(RuntimeFolderTest, EntriesOfKilledRunsAreClearedAtStart) {
    const std::string windows = Sandboxed("windows");
    ASSERT_EQ(mkdir(windows.c_str(), 0700), 0);
    // Pids beyond the kernel's limit are of no process; pid 1 always runs.
    for (const char *name : {"2000000000.win", "2000000001.win.tmp", "1.win", "notes.win", "2000000002.txt"})
        std::ofstream(windows + "/" + name) << "1\tCorvanta_Satrova\tSatrova\n";
    ASSERT_NO_FATAL_FAILURE(MakeSocket(windows + "/2000000000.sock"));
    ASSERT_NO_FATAL_FAILURE(MakeSocket(windows + "/2000000003.sock"));
    // A link that leads nowhere: it has the name of a dead run's list but is not a plain file, so
    // it must stay.
    ASSERT_EQ(symlink("nowhere", (windows + "/2000000004.win").c_str()), 0);
    const bool root = geteuid() == 0;
    if (root) {
        std::ofstream(windows + "/2000000005.win") << "of another user\n";
        ASSERT_EQ(chown((windows + "/2000000005.win").c_str(), 65534, 65534), 0);
    }

    // The first use of the folder does the clearing; this run's own list must be there afterwards.
    UseRuntimeFolder();
    ExpectInUse(runtime_);
    // One .sock has a .win beside it and the other stands alone, so sockets are cleared on their
    // own account. symlink_status does not follow links; plain exists would report the dangling
    // link below as missing.
    for (const char *gone : {"2000000000.win", "2000000001.win.tmp", "2000000000.sock", "2000000003.sock"})
        EXPECT_FALSE(fs::exists(fs::symlink_status(windows + "/" + gone))) << gone;
    // Kept for different reasons: a running process, a name without a pid, an ending that is not
    // the registry's, and a link.
    for (const char *kept : {"1.win", "notes.win", "2000000002.txt", "2000000004.win"})
        EXPECT_TRUE(fs::exists(fs::symlink_status(windows + "/" + kept))) << kept;
    if (root) {
        EXPECT_TRUE(fs::exists(windows + "/2000000005.win"));
    }
}

}  // namespace
