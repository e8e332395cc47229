// zuk::Dynlib: placeholder expansion order, first existing candidate only, symbol resolution and
// cache, and a working directory that concurrent loads never change.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "libraryloader.h"
#include "zukscratch.h"

namespace {

namespace fs = std::filesystem;

// Sets (or unsets) an environment variable for one test and restores it.
class EnvVar {
 public:
  // The old value is copied into old_ before setenv runs, because the pointer from getenv may no
  // longer be valid once the variable changes. The name itself is kept as a bare pointer, so it
  // has to outlive this object, as string literals do.
  EnvVar(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    // A null value unsets the variable, which is a different state from setting it to an empty
    // string.
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~EnvVar() {
    if (had_) setenv(name_, old_.c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  bool had_ = false;
  std::string old_;
};

// The same buffer the loader uses: a path of 4,095 characters and its terminating zero.
std::string cwd() {
  char buf[4096] = {};
  return ::getcwd(buf, sizeof buf) ? buf : "";
}

TEST(ReplaceStr, ResumesAfterInsertedText) {
  std::string s = "aXbXc";
  // Each X becomes text that contains X again. A scan that resumed at the inserted text instead of
  // after it would keep finding a match and not end.
  EXPECT_EQ(zuk::replace_str(s, "X", "XX"), "aXXbXXc");
  std::string t = "abc";
  // An empty search text matches at any position, so it has to leave the string as it is.
  EXPECT_EQ(zuk::replace_str(t, "", "z"), "abc");
  EXPECT_TRUE(zuk::fileExists("/"));
  EXPECT_FALSE(zuk::fileExists("/no/such/file/anywhere"));
}

TEST(Dynlib, PlaceholdersInOrder) {
  EnvVar home("HOME", "/home/tester");
  // The value holds a placeholder of its own. The expected /app/$HOME/x/d.so keeps it literal,
  // which holds only if $HOME is expanded before $APPIMAGE.
  EnvVar app("APPIMAGE_PATH", "/app/$HOME/x");
  zuk::Dynlib lib;
  lib.addLibPath("$HOME/lib/a.so");
  lib.addLibPath("$CWD/b.so");
  lib.addLibPath("$BUNDLE/c.so");
  lib.addLibPath("$APPIMAGE/d.so");
  // Both occurrences are replaced. The value starts with a slash, so the slash between them gives
  // the double one in /home/tester//home/tester.so.
  lib.addLibPath("$HOME/$HOME.so");
  const std::vector<std::string> expected = {"/home/tester/lib/a.so", cwd() + "/b.so", "$BUNDLE/c.so",
                                             "/app/$HOME/x/d.so", "/home/tester//home/tester.so"};
  EXPECT_EQ(lib.searchPaths(), expected);
}

TEST(Dynlib, UnsetHomeStaysLiteral) {
  EnvVar home("HOME", nullptr);
  zuk::Dynlib lib;
  lib.addLibPath("$HOME/lib/" ZUK_MEDIA_TESTLIB_NAME);
  EXPECT_EQ(lib.searchPaths().front(), "$HOME/lib/" ZUK_MEDIA_TESTLIB_NAME);
  lib.open();
  EXPECT_FALSE(lib.libLoaded());
  EXPECT_EQ(lib.pathToLib(), "");
  EXPECT_EQ(lib.getFuncPtr("zuk_testlib_answer"), nullptr);
}

TEST(Dynlib, FirstExistingCandidateOnly) {
  // In a folder of this run's own, never a fixed name another run uses.
  const zuk::test::ScratchDir scratch("zuk_media");
  ASSERT_TRUE(scratch.valid());
  const fs::path bad = scratch.file("not_a_library.so");
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the loader looks at the file.
  std::ofstream(bad) << "not an ELF file";
  {
    zuk::Dynlib lib;
    lib.addLibPath("/no/such/dir/libzuk.so");
    lib.addLibPath(bad.string());
    lib.addLibPath(ZUK_MEDIA_TESTLIB);
    lib.open();
    EXPECT_FALSE(lib.libLoaded()) << "an existing candidate that fails to load ends the search";
  }
  zuk::Dynlib lib;
  lib.addLibPath("/no/such/dir/libzuk.so");
  // The missing path is passed over and this one loads, so the bad file after it does no harm.
  lib.addLibPath(ZUK_MEDIA_TESTLIB);
  lib.addLibPath(bad.string());
  lib.addFunc("zuk_testlib_answer");
  lib.open();
  ASSERT_TRUE(lib.libLoaded());
  EXPECT_EQ(lib.pathToLib(), ZUK_MEDIA_TESTLIB);
  fs::remove(bad);
}

TEST(Dynlib, ResolvesDeclaredNamesAndCaches) {
  zuk::Dynlib lib;
  lib.addLibPath(ZUK_MEDIA_TESTLIB);
  lib.addFunc("zuk_testlib_answer");
  lib.addFunc("zuk_testlib_missing");
  EXPECT_EQ(lib.getFuncPtr("zuk_testlib_answer"), nullptr) << "not loaded yet";
  lib.open();
  ASSERT_TRUE(lib.libLoaded());
  auto answer = reinterpret_cast<int (*)()>(lib.getFuncPtr("zuk_testlib_answer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  EXPECT_EQ(lib.getFuncPtr("zuk_testlib_twice"), nullptr) << "exported but never declared";
  EXPECT_EQ(lib.getFuncPtr("zuk_testlib_missing"), nullptr);
  EXPECT_EQ(lib.getFuncPtr("zuk_testlib_answer"), reinterpret_cast<void*>(answer));
  lib.close();
  EXPECT_FALSE(lib.libLoaded());
  EXPECT_EQ(lib.getFuncPtr("zuk_testlib_answer"), nullptr);
  // Paths and declared names survive close(), so opening again needs no new addLibPath or addFunc.
  lib.open();
  ASSERT_TRUE(lib.libLoaded());
  EXPECT_NE(lib.getFuncPtr("zuk_testlib_answer"), nullptr);
  // The list counts declarations, not resolved symbols: the missing name stays in it, while the
  // lookup of the undeclared one and the second open() add nothing.
  EXPECT_EQ(lib.funcList().size(), 2u);
}

TEST(Dynlib, RelativeCandidateOpensWithoutChangingDirectory) {
  const std::string before = cwd();
  const std::string rel = fs::relative(ZUK_MEDIA_TESTLIB, before).string();
  ASSERT_FALSE(rel.empty());
  zuk::Dynlib lib;
  // The system loader looks up a name without a slash in its library search path, not in the
  // working directory, so such a name gets "./" in front.
  lib.addLibPath(rel.find('/') == std::string::npos ? "./" + rel : rel);
  lib.open();
  EXPECT_TRUE(lib.libLoaded());
  EXPECT_EQ(cwd(), before);
}

// A working directory of 4,095 characters, the longest the system has, is read whole.
TEST(Dynlib, LongestWorkingDirectoryIsReadWhole) {
  const std::string before = cwd();
  ASSERT_FALSE(before.empty());
  std::string base = (fs::temp_directory_path() / "zuk_loader_cwd_XXXXXX").string();
  // mkdtemp writes the chosen name over the six X in place, so base holds the real folder from
  // here on.
  ASSERT_NE(::mkdtemp(base.data()), nullptr);
  // Back to the old directory and the tree removed, also when an assertion ends the test.
  struct Restore {
    std::string dir, tree;
    ~Restore() {
      if (::chdir(dir.c_str()) != 0) ADD_FAILURE() << "cannot return to " << dir;
      std::error_code ignored;
      fs::remove_all(tree, ignored);
    }
  } restore{before, base};
  std::string deep = base;
  ASSERT_EQ(::chdir(base.c_str()), 0);
  // Parts of at most 200 characters stay below the usual limit of 255 for one name. At 3,893
  // characters room is 201, and a part of 200 would leave one byte, enough for a slash but no
  // name. With 199 the path reaches 4,093, and a last part of one character makes it 4,095.
  while (deep.size() < 4095) {
    const size_t room = 4095 - deep.size() - 1;  // one byte for the slash
    size_t length = std::min<size_t>(room, 200);
    if (room - length == 1) --length;  // a last part needs its slash and one character
    const std::string part(length, 'd');
    ASSERT_EQ(::mkdir(part.c_str(), 0700), 0);
    ASSERT_EQ(::chdir(part.c_str()), 0);
    deep += "/" + part;
  }
  ASSERT_EQ(deep.size(), 4095u);
  std::vector<std::string> seen;
  {
    zuk::Dynlib lib;
    lib.addLibPath("$CWD/x.so");
    seen = lib.searchPaths();
  }
  EXPECT_EQ(cwd(), deep);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen.front(), deep + "/x.so");
}

TEST(Dynlib, ConcurrentLoadsNeverChangeTheWorkingDirectory) {
  const std::string before = cwd();
  std::atomic<bool> stop{false};
  std::atomic<int> changes{0};
  // The working directory belongs to the whole process, so a change made by a loader thread would
  // be visible to this one.
  std::thread watcher([&] {
    while (!stop.load()) {
      if (cwd() != before) changes.fetch_add(1);
    }
  });
  std::vector<std::thread> loaders;
  for (int t = 0; t < 4; ++t)
    loaders.emplace_back([] {
      for (int i = 0; i < 50; ++i) {
        zuk::Dynlib lib;
        lib.addLibPath(ZUK_MEDIA_TESTLIB);
        lib.addFunc("zuk_testlib_twice");
        lib.open();
        auto twice = reinterpret_cast<int (*)(int)>(lib.getFuncPtr("zuk_testlib_twice"));
        if (!twice || twice(i) != 2 * i) ADD_FAILURE() << "load " << i;
      }
    });
  // The loaders are joined before stop is set, so the watcher samples during the loads. The joins
  // also come before the locals captured by reference go away.
  for (auto& l : loaders) l.join();
  stop = true;
  watcher.join();
  EXPECT_EQ(changes.load(), 0);
  EXPECT_EQ(cwd(), before);
}

}  // namespace
