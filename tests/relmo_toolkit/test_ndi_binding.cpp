// Loading the NDI runtime: every outcome of the load, the fixed results of
// the wrappers without a runtime, and the runtime's destroy run exactly once.
// Each case runs in a forked child because the binding loads once per process.
#include "ndi.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#ifndef EXPECTED_MAJOR
// A build that sets no major tests against 5. The value picks the version text expected from a
// loaded runtime: 5 gives "5.0.0", another value "4.0.0".
#define EXPECTED_MAJOR 5
#endif

using testsupport::runInChild;

namespace {

// One after another on one line, with no line ends between or after them.
const char* kStart = "Ndi::init - start";
const char* kEnd = "Ndi::init - end";
// The two spaces after "from" must stay: the head of the child's output is compared byte for byte,
// so tidying this text breaks the rows with reinstallMessage set.
const char* kReinstall = "Please re-install the NewTek NDI Runtimes from  to use this application.";

// The result must end with a slash: the working-directory test appends the library file name to it
// directly, and the NoTrailingSlash row strips that slash to get a directory that does not load.
std::string libraryDir()
{
    return EXPECTED_MAJOR == 5 ? NDI_STANDIN_LIB_DIR : NDI_STANDIN_LIB_DIR;
}

// Every wrapper's answer without a usable runtime; returns the number of
// wrong answers.
int checkNotLoaded()
{
    int wrong = 0;
    // Wrong answers are counted instead of asserted because this runs in a forked child, whose
    // verdict reaches the parent as an exit code. Counting also lets a single run name several
    // wrong wrappers.
    auto check = [&](bool ok, const char* what) {
        if (!ok) {
            std::fprintf(stderr, "wrong not-loaded result: %s\n", what);
            ++wrong;
        }
    };
    using zuk::Ndi;
    check(!Ndi::isValid(), "isValid");
    check(Ndi::ndiVersion() == "library not loaded", "ndiVersion");
    check(Ndi::findCreate(true, "", "") == nullptr, "findCreate");
    check(Ndi::sourceListGet(nullptr, true, "", "").empty(), "sourceListGet");
    std::vector<zuk::NdiSource> list;
    check(!Ndi::sourceListUpdate(list, nullptr, true, "", "") && list.empty(), "sourceListUpdate");
    check(Ndi::receiveCreate(zuk::NdiSource("a", ""), "r", NDIlib_recv_color_format_UYVY_BGRA,
                             NDIlib_recv_bandwidth_highest, true) == nullptr,
          "receiveCreate");
    NDIlib_video_frame_v2_t v;
    NDIlib_audio_frame_v2_t a;
    // Without a runtime the answer is an error, not NDIlib_frame_type_none, which a capture loop
    // would take for a plain timeout.
    check(Ndi::receiveCapture(nullptr, &v, &a, nullptr, 10) == NDIlib_frame_type_error, "receiveCapture");
    NDIlib_tally_t tally;
    tally.on_program = true;
    check(!Ndi::receiveSetTally(nullptr, &tally), "receiveSetTally");
    check(Ndi::receiveNumberOfConnections(nullptr) == 0, "receiveNumberOfConnections");
    check(Ndi::recvGetNoConnections(nullptr) == 0, "recvGetNoConnections");
    NDIlib_recv_performance_t total, dropped;
    total.video_frames = 7;
    Ndi::recvGetPerformance(nullptr, &total, &dropped);
    check(total.video_frames == 7, "recvGetPerformance");
    check(Ndi::frameSyncCreate(nullptr) == nullptr, "frameSyncCreate");
    check(Ndi::sendCreate("x", "", false, false) == nullptr, "sendCreate");
    check(Ndi::sendNumberOfConnections(nullptr, 0) == 0, "sendNumberOfConnections");
    NDIlib_tally_t kept;
    // One flag set and one left at its default show both kinds of damage: a cleared struct loses
    // on_preview, a filled one gains on_program.
    kept.on_preview = true;
    check(!Ndi::sendGetTally(nullptr, &kept, 0) && kept.on_preview && !kept.on_program, "sendGetTally");
    // No-effect wrappers must not touch their arguments.
    Ndi::findDestroy(nullptr);
    Ndi::receiveDestroy(nullptr);
    Ndi::receiveFreeVideo(nullptr, &v);
    Ndi::receiveFreeAudio(nullptr, &a);
    Ndi::frameSyncCaptureVideo(nullptr, &v, NDIlib_frame_format_type_progressive);
    Ndi::frameSyncCaptureAudio(nullptr, &a, 48000, 2, 800);
    Ndi::sendVideo(nullptr, &v);
    NDIlib_audio_frame_interleaved_32s_t a32;
    Ndi::sendAudio(nullptr, &a32);
    float planar[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    // Marks in the output buffer. Converting the 0.5 samples would replace them with large
    // integers, so 1 and 4 must still stand at the ends.
    int32_t out[4] = {1, 2, 3, 4};
    a.p_data = planar;
    a.no_channels = 2;
    a.no_samples = 2;
    a32.p_data = out;
    Ndi::utilAudioToInterleaved32s(&a, &a32);
    check(out[0] == 1 && out[3] == 4, "utilAudioToInterleaved32s");
    return wrong;
}

// One row of the load matrix. loads and valid can differ: a table may be obtained and its
// initialize still fail, and then the runtime is destroyed although the binding counts as not
// valid.
struct LoadCase
{
    const char* name;
    std::string dir;   // value of the runtime variable; "<unset>" leaves it unset
    const char* fault; // stand-in fault, or ""
    bool loads;        // a table is obtained (destroy runs at deletion)
    bool valid;
    bool reinstallMessage;
};

class NdiBindingLoad : public ::testing::TestWithParam<LoadCase>
{
};

// The child sets its environment before the first Ndi call, since that call loads the runtime with
// whatever is set then. It reports through stdout, the exit code (3 for a wrong wrapper answer, 4
// for a binding still alive after destroy) and the trace file, which the parent reads once the
// child has ended.
TEST_P(NdiBindingLoad, StdoutValidityWrappersAndDestroy)
{
    const LoadCase& c = GetParam();
    const std::string traceFile = testsupport::makeTempDir("trace") + "/trace.jsonl";
    const std::string runtimeDir = testsupport::makeTempDir("rt");
    const auto result = runInChild([&] {
        if (c.dir == "<unset>")
            ::unsetenv(zuk::NdiBuild::runtimeDirVariable());
        else
            ::setenv(zuk::NdiBuild::runtimeDirVariable(), c.dir.c_str(), 1);
        ::setenv("NDI_STANDIN_FAULT", c.fault, 1);
        ::setenv("NDI_STANDIN_TRACE", traceFile.c_str(), 1);
        ::setenv("NDI_STANDIN_DIR", runtimeDir.c_str(), 1);
        const bool valid = zuk::Ndi::isValid();
        // The load messages end without a line break, so this newline puts the marker on its own
        // line and lets the parent match messages and validity as one prefix.
        std::cout << "\n#valid=" << valid;
        if (valid) {
            std::cout << " version=" << zuk::Ndi::ndiVersion();
        } else if (checkNotLoaded() != 0) {
            return 3;
        }
        zuk::Ndi::destroy();
        zuk::Ndi::destroy(); // the second call finds nothing
        if (zuk::Ndi::instance() != nullptr || zuk::Ndi::isValid())
            return 4;
        return 0;
    });
    ASSERT_EQ(result.exitCode, 0) << result.out;
    // For the NoLibrary row this is "Ndi::init - start", the re-install text and "Ndi::init - end"
    // run together, then a new line with "#valid=0". The Loaded row has no re-install text and
    // ends in "#valid=1".
    const std::string expectedHead =
        std::string(kStart) + (c.reinstallMessage ? kReinstall : "") + kEnd + "\n#valid=" + (c.valid ? "1" : "0");
    EXPECT_EQ(result.out.substr(0, expectedHead.size()), expectedHead);
    if (c.valid) {
        const std::string version =
            std::string(" version=NDI stand-in runtime ") + (EXPECTED_MAJOR == 5 ? "5.0.0" : "4.0.0");
        EXPECT_EQ(result.out.substr(expectedHead.size()), version);
    }
    const std::string trace = testsupport::readFile(traceFile);
    // Two destroy calls must leave one event. InitializeFalse expects one as well, though valid is
    // false, while NullTable expects none because there was no table to call through.
    EXPECT_EQ(testsupport::countOf(trace, "\"event\":\"destroy\""), c.loads ? 1 : 0) << trace;
    EXPECT_EQ(testsupport::countOf(trace, "\"event\":\"initialize\""), c.loads ? 1 : 0) << trace;
}

std::string withoutTrailingSlash(std::string dir)
{
    while (!dir.empty() && dir.back() == '/')
        dir.pop_back();
    return dir;
}

// A missing library, a directory without its final slash and a missing symbol bring the re-install
// message; a null table and a failed initialize do not. Row names become part of the test names,
// so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, NdiBindingLoad,
    ::testing::Values(LoadCase {"NoLibrary", "/nonexistent-ndi-runtime/", "", false, false, true},
                      LoadCase {"NoTrailingSlash", withoutTrailingSlash(libraryDir()), "", false, false, true},
                      LoadCase {"MissingSymbol", NDI_STANDIN_NOSYM_DIR, "", false, false, true},
                      LoadCase {"NullTable", libraryDir(), "null-table", false, false, false},
                      LoadCase {"InitializeFalse", libraryDir(), "init-false", true, false, false},
                      LoadCase {"Loaded", libraryDir(), "", true, true, false}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST(NdiBinding, UnsetVariableNeverLoadsFromTheWorkingDirectory)
{
    // A runtime in the working directory must not be picked up.
    const std::string cwd = testsupport::makeTempDir("cwd");
    const std::string copy = cwd + "/" + zuk::NdiBuild::libraryFileName();
    const std::string command = "cp '" + libraryDir() + zuk::NdiBuild::libraryFileName() + "' '" + copy + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const auto result = runInChild([&] {
        ::unsetenv(zuk::NdiBuild::runtimeDirVariable());
        if (::chdir(cwd.c_str()) != 0)
            return 5;
        const bool valid = zuk::Ndi::isValid();
        std::cout << "\n#path=" << zuk::Ndi::libraryPath() << " valid=" << valid;
        return 0;
    });
    ASSERT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out.find("#path=./"), std::string::npos) << result.out;
    // The bare file name must be what was tried. The dynamic loader looks up a name without a
    // slash in its search path, while "./" would lead straight to the copy. valid=0 also needs a
    // machine with no runtime of that name on the search path.
    EXPECT_NE(result.out.find(std::string("#path=") + zuk::NdiBuild::libraryFileName() + " valid=0"),
              std::string::npos)
        << result.out;
}

TEST(NdiBinding, DestroyBeforeAnyUseLoadsInitialisesAndDestroysOnce)
{
    const std::string traceFile = testsupport::makeTempDir("trace") + "/trace.jsonl";
    const auto result = runInChild([&] {
        ::setenv(zuk::NdiBuild::runtimeDirVariable(), libraryDir().c_str(), 1);
        ::setenv("NDI_STANDIN_TRACE", traceFile.c_str(), 1);
        // This is the first use of the binding in this child, so destroy itself has to trigger the
        // load; otherwise the trace would show neither event.
        zuk::Ndi::destroy();
        return zuk::Ndi::isValid() ? 1 : 0;
    });
    EXPECT_EQ(result.exitCode, 0);
    const std::string trace = testsupport::readFile(traceFile);
    EXPECT_EQ(testsupport::countOf(trace, "\"event\":\"initialize\""), 1);
    EXPECT_EQ(testsupport::countOf(trace, "\"event\":\"destroy\""), 1);
}

TEST(NdiBinding, EmptyTextsReachTheRuntimeAsNullExceptTheSenderName)
{
    const std::string traceFile = testsupport::makeTempDir("trace") + "/trace.jsonl";
    const std::string runtimeDir = testsupport::makeTempDir("rt");
    const auto result = runInChild([&] {
        ::setenv(zuk::NdiBuild::runtimeDirVariable(), libraryDir().c_str(), 1);
        ::setenv("NDI_STANDIN_TRACE", traceFile.c_str(), 1);
        ::setenv("NDI_STANDIN_DIR", runtimeDir.c_str(), 1);
        // The stand-in refuses an empty sender name: the text must arrive as
        // "" (not null), which it reports as a null sender as well.
        if (zuk::Ndi::sendCreate("", "", false, false) != nullptr)
            return 1;
        auto receiver = zuk::Ndi::receiveCreate(zuk::NdiSource("", ""), "", NDIlib_recv_color_format_fastest,
                                                NDIlib_recv_bandwidth_highest, true);
        if (!receiver)
            return 2;
        zuk::Ndi::receiveDestroy(receiver);
        auto finder = zuk::Ndi::findCreate(true, "", "");
        if (!finder)
            return 3;
        zuk::Ndi::findDestroy(finder);
        // Texts that are not empty arrive as themselves.
        finder = zuk::Ndi::findCreate(true, "studio", "10.0.0.7");
        if (!finder)
            return 4;
        zuk::Ndi::findDestroy(finder);
        zuk::Ndi::destroy();
        return 0;
    });
    EXPECT_EQ(result.exitCode, 0);
    const std::string trace = testsupport::readFile(traceFile);
    // Each fragment is searched for on its own, anywhere in the trace. The closing braces tie the
    // fields to the end of a record, so the two finder records are told apart by their null texts
    // and by "studio" with its address.
    for (const char* line : {"\"event\":\"send-create\"", ",\"name\":\"\",\"groups\":null}",
                             "\"event\":\"recv-create\"", ",\"source\":null,\"url\":null,\"name\":null}",
                             ",\"groups\":null,\"extraIps\":null}", ",\"groups\":\"studio\",\"extraIps\":\"10.0.0.7\"}"})
        EXPECT_NE(trace.find(line), std::string::npos) << line << "\n" << trace;
}

} // namespace
