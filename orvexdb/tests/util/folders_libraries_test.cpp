// Program folders, data-file relocation, and loading the numerical library.
#include "../support/util_test_support.h"

#include "util/runtime/program_folders.h"
#include "qelmath_calls/qelmath_calls.h"
#include "util/runtime/support_libraries.h"

#include <dlfcn.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

namespace orvex::util::testing {
namespace {

namespace fs = std::filesystem;

using FoldersTest = UtilTest;
using LibrariesTest = UtilTest;

// init_system_folders with $XDG_DATA_HOME at the given folder.
void init_folders_with_data_home(const std::string& data_home) {
  const char* old = std::getenv("XDG_DATA_HOME");
  const std::string saved = old ? old : "";
  ::setenv("XDG_DATA_HOME", data_home.c_str(), 1);
  init_system_folders();
  if (old)
    ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
}

TEST_F(FoldersTest, InitFillsEveryFolderWithoutSystemFolders) {
  init_folders_with_data_home(path("data"));
  const kestrine::paths::SystemFolders& s = system_folders();
  EXPECT_EQ(s.program_data_folder, path("data") + "/kestrine");
  EXPECT_TRUE(fs::is_directory(s.program_data_folder));
  EXPECT_EQ(s.install_folder, "/usr/local/share/kestrine");
  EXPECT_EQ(s.program_folder, get_program_folder());
  EXPECT_EQ(s.program_folder, fs::canonical("/proc/self/exe").parent_path().string() + "/");
  EXPECT_FALSE(s.temp_folder.empty());
  EXPECT_EQ(s.temp_folder.back(), '/');
  EXPECT_EQ(s.windows_folder, "/usr");
  EXPECT_EQ(special_folder_path(12345), "");
  EXPECT_EQ(get_os_platform_id(), 2);
}

// The data folder of an earlier version (named after the company) moves to the
// program's own name once, with the user's files; a folder of the program's own name
// is never replaced.
TEST_F(FoldersTest, EarlierDataFolderMovesOnceToTheProgramsName) {
  fs::create_directories(path("data/Pellomar/sub"));
  write_file("data/Pellomar/sub/lines.txt", "kept");
  init_folders_with_data_home(path("data"));
  EXPECT_EQ(system_folders().program_data_folder, path("data") + "/kestrine");
  EXPECT_EQ(read_file("data/kestrine/sub/lines.txt"), "kept");
  EXPECT_FALSE(fs::exists(path("data/Pellomar")));

  fs::create_directories(path("data/Pellomar"));
  write_file("data/Pellomar/older.txt", "older");
  init_folders_with_data_home(path("data"));
  EXPECT_EQ(read_file("data/kestrine/sub/lines.txt"), "kept");
  EXPECT_FALSE(fs::exists(path("data/kestrine/older.txt")));
  EXPECT_EQ(read_file("data/Pellomar/older.txt"), "older");
}

TEST_F(FoldersTest, RelocateDataFile) {
  kestrine::paths::SystemFolders& s = system_folders();
  s.program_data_folder = path("appdata");
  s.program_folder = path("prog") + "/";
  fs::create_directories(path("appdata"));
  fs::create_directories(path("prog"));
  fs::create_directories(path("work"));

  // An existing target is returned at once and nothing moves.
  write_file("work/tw.def", "x");
  write_file("appdata/tw.def", "other");
  EXPECT_EQ(relocate_data_file("  " + path("work/tw.def") + " "), path("work/tw.def"));
  EXPECT_TRUE(fs::exists(path("appdata/tw.def")));

  // Found in the per-user folder: copied to the target, the user's file kept.
  write_file("appdata/windows.def", "w");
  EXPECT_EQ(relocate_data_file(path("work/windows.def")), path("work/windows.def"));
  EXPECT_EQ(read_file("work/windows.def"), "w");
  EXPECT_EQ(read_file("appdata/windows.def"), "w");

  // Found in the program folder, but the target's folder is missing: the file stays
  // and its own path is returned, not a target that holds nothing.
  write_file("prog/sets.def", "s");
  EXPECT_EQ(relocate_data_file(path("nofolder/sets.def")), path("prog/sets.def"));
  EXPECT_TRUE(fs::exists(path("prog/sets.def")));

  // A copy that breaks off (here at the file-size limit) leaves nothing at the target
  // and the file where it was.
  write_file("appdata/big.def", std::string(200000, 'b'));
  rlimit old_limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  rlimit small = old_limit;
  small.rlim_cur = 4096;
  const auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string relocated = relocate_data_file(path("work/big.def"));
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  ::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(relocated, path("appdata/big.def"));
  EXPECT_FALSE(fs::exists(path("work/big.def")));
  EXPECT_EQ(fs::file_size(path("appdata/big.def")), 200000u);

  EXPECT_EQ(relocate_data_file(path("work/absent.def")), "");
  EXPECT_EQ(relocate_data_file("   "), "");
}

TEST_F(LibrariesTest, SearchListHoldsOnlyAbsolutePaths) {
  system_folders().program_folder = path("prog") + "/";
  const auto list = library_search_list("libx.so");
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list[0], path("prog") + "/libx.so");
  EXPECT_EQ(list[1], path("lib/kestrine/libx.so"));
  EXPECT_EQ(list[2], "/usr/local/lib/kestrine/libx.so");
  EXPECT_EQ(list[5], "/usr/share/kestrine/libx.so");
  for (const auto& c : list) EXPECT_EQ(c.front(), '/');
}

TEST_F(LibrariesTest, LoadsFromProgramFolderNeverFromCurrentFolder) {
  fs::create_directories(path("prog"));
  fs::create_directories(path("cwd"));
  system_folders().program_folder = path("prog") + "/";

  // Absent everywhere: null, no message.
  EXPECT_EQ(load_program_dll("libkestrine_absent.so"), nullptr);
  EXPECT_TRUE(prompt_->shown().empty());

  // A library in the current folder only is not loaded.
  fs::copy_file(QELMATH_SO_PATH, path("cwd/libqelmath.so"));
  fs::current_path(path("cwd"));
  EXPECT_EQ(load_library("libqelmath.so"), nullptr);
  EXPECT_EQ(load_library("./libqelmath.so"), nullptr);
  EXPECT_EQ(load_program_dll("libqelmath.so"), nullptr);
  EXPECT_EQ(find_program_file("libqelmath.so"), "");

  fs::copy_file(QELMATH_SO_PATH, path("prog/libqelmath.so"));
  EXPECT_EQ(find_program_file("libqelmath.so"), path("prog/libqelmath.so"));
  ModuleHandle m = load_qelmath();
  ASSERT_NE(m, nullptr);
  EXPECT_NE(::dlsym(m, "CRDPRM"), nullptr);
  // Loading binds the program's table of routines to that copy; releasing clears it.
  EXPECT_EQ(kestrine::qelmath::bound_qelmath_module(), m);
  EXPECT_EQ(reinterpret_cast<void*>(kestrine::qelmath::qelmath_calls().CRDPRM),
            ::dlsym(m, "CRDPRM"));
  EXPECT_EQ(load_qelmath(), m);
  free_qelmath();
  EXPECT_EQ(util_state().qelmath_module, nullptr);
  EXPECT_EQ(kestrine::qelmath::qelmath_calls().CRDPRM, nullptr);
  ModuleHandle ex = load_program_dll_ex("libqelmath.so");
  EXPECT_NE(ex, nullptr);
  free_library(ex);
  EXPECT_TRUE(prompt_->shown().empty());
}

TEST_F(LibrariesTest, FileThatDoesNotLoadIsReported) {
  fs::create_directories(path("prog"));
  system_folders().program_folder = path("prog") + "/";
  write_file("prog/libbroken.so", "not a library");
  EXPECT_EQ(load_program_dll("libbroken.so"), nullptr);
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(prompt_->texts()[0], " Loadlib error return for " + path("prog/libbroken.so") + " : 0");
}

TEST_F(LibrariesTest, FileVersionFromTheLibrarysNote) {
  EXPECT_EQ(get_file_version(QELMATH_SO_PATH), "5.8.0.0");
  EXPECT_EQ(get_file_version("/proc/self/exe"), "");  // no note
  write_file("short.so",
             "\x7f"
             "ELF");
  EXPECT_EQ(get_file_version(path("short.so")), "");
  EXPECT_EQ(get_file_version(path("absent.so")), "");
  EXPECT_EQ(high_word(40000u << 16 | 2665u), 40000u);
  EXPECT_EQ(low_word(40000u << 16 | 2665u), 2665u);
  EXPECT_EQ(high_word(0), 0u);
}

}  // namespace
}  // namespace orvex::util::testing
