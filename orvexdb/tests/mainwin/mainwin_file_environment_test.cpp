// The file-environment check: the PATH list and its reports, the ELF architecture
// probe, the system files report and the settings report.
#include <gtest/gtest.h>

#include <elf.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "../support/display_test_support.h"
#include "mainwin/diagnostics/file_environment.h"
#include "mainwin/diagnostics/module_files.h"
#include "mainwin/diagnostics/path_folders.h"
#include "settings/settings_store.h"
#include "../support/settings_test_support.h"
#include "util/runtime/program_folders.h"
#include "util/runtime/support_libraries.h"
#include "util/util_state.h"

namespace orvex::mainwin {
namespace {

namespace fs = std::filesystem;

// PATH values and folders of a test; folders exist when the map says so.
PathSources fixture_sources(std::string system, std::string process,
                            std::map<std::string, bool> folders,
                            std::map<std::string, std::string> variables = {}) {
  PathSources s;
  s.system_path = [system] { return system; };
  s.process_path = [process] { return process; };
  s.variable = [variables](std::string_view name) -> std::optional<std::string> {
    auto it = variables.find(std::string(name));
    if (it == variables.end()) return std::nullopt;
    return it->second;
  };
  s.folder_exists = [folders](const std::string& p) {
    auto it = folders.find(p);
    return it != folders.end() && it->second;
  };
  return s;
}

// A 64-byte ELF header of the given machine, type and byte order.
std::string elf_header(std::uint16_t machine, std::uint16_t type = ET_DYN, bool big = false) {
  std::string h(64, '\0');
  h[0] = 0x7f, h[1] = 'E', h[2] = 'L', h[3] = 'F';
  h[EI_CLASS] = ELFCLASS64;
  h[EI_DATA] = big ? ELFDATA2MSB : ELFDATA2LSB;
  h[EI_VERSION] = EV_CURRENT;
  auto put = [&](size_t at, std::uint16_t v) {
    h[at + (big ? 1 : 0)] = static_cast<char>(v & 0xff);
    h[at + (big ? 0 : 1)] = static_cast<char>(v >> 8);
  };
  put(16, type);
  put(18, machine);
  return h;
}

void write(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

constexpr char CR = '\r';

TEST(PathList, EntriesDuplicatesAndSystemPart) {
  // Process PATH "/a:/b::/a": "/" for the empty entry, the repeat noted.
  std::vector<PathFolderEntry> list;
  build_path_list(list, fixture_sources("", "/a:/b::/a", {{"/a/", true}, {"/", true}}));
  ASSERT_EQ(list.size(), 4u);
  const std::vector<std::string> texts = {list[0].folder_text, list[1].folder_text,
                                          list[2].folder_text, list[3].folder_text};
  EXPECT_EQ(texts, (std::vector<std::string>{"/a/", "/b/", "/", "/a/"}));
  EXPECT_EQ(list[3].duplicate, 1);
  EXPECT_EQ(list[1].duplicate, 0);
  EXPECT_FALSE(list[1].exists);
  EXPECT_TRUE(list[2].exists);
  EXPECT_FALSE(list[0].system);

  // System entries come first; a system repeat (letter case aside) is noted; a process
  // entry equal to a system entry's full path is its system part and left out;
  // %NAME% references expand.
  list.clear();
  build_path_list(
      list, fixture_sources("/usr/bin:%HOME%/bin:/USR/BIN", "/usr/bin:/home/u/bin:/opt/x:/opt/X",
                            {{"/usr/bin/", true}, {"/home/u/bin/", true}}, {{"HOME", "/home/u"}}));
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[1].full_path, "/home/u/bin/");
  EXPECT_TRUE(list[1].exists);
  EXPECT_EQ(list[2].duplicate, 1);
  EXPECT_TRUE(list[2].system);
  EXPECT_EQ(list[3].folder_text, "/opt/x/");
  EXPECT_FALSE(list[3].system);
  EXPECT_EQ(list[4].duplicate, 4);  // "/opt/X/" repeats "/opt/x/", letter case aside

  // A list once built is kept.
  build_path_list(list, fixture_sources("", "/z", {}));
  EXPECT_EQ(list.size(), 5u);
}

TEST(PathList, ExpansionAndTheSystemPathFile) {
  const auto s = fixture_sources("", "", {}, {{"HOME", "/home/u"}, {"A", "x"}});
  EXPECT_EQ(get_full_path_name("%HOME%/bin", s), "/home/u/bin");
  EXPECT_EQ(get_full_path_name("/p/%A%/%UNSET%/q", s), "/p/x//q");
  EXPECT_EQ(get_full_path_name("/no/refs", s), "/no/refs");
  EXPECT_EQ(get_full_path_name("%A%/50%", s), "x/50%");  // an unmatched "%" stays
  EXPECT_TRUE(get_path_folders("").empty());
  EXPECT_EQ(get_path_folders("/a:"), (std::vector<std::string>{"/a/", "/"}));

  kestrine::testing::ScratchFolder dir;
  std::ofstream(dir / "environment") << "# set by the system\nLANG=C\n"
                                     << "PATH=\"/usr/local/bin:/usr/bin\"\n";
  EXPECT_EQ(read_environment_path((dir / "environment").string()), "/usr/local/bin:/usr/bin");
  EXPECT_EQ(read_environment_path((dir / "missing").string()), "");
}

TEST(PathReport, AllFoldersAndFoldersHoldingAWord) {
  FileEnvironmentCheck check(fixture_sources("/s", "/a:/b::/a", {{"/s/", true}, {"/a/", true}}));
  check.button(2, "");
  const std::string expected =
      std::string(1, CR) + "System PATH environment variables" + CR +                    //
      CR + "/s/" + CR + "\tFull Path Name: /s/" + CR +                                   //
      CR + CR + "User PATH environment variables" + CR +                                 //
      CR + "/a/" + CR + "\tFull Path Name: /a/" + CR +                                   //
      CR + "/b/" + CR + "\tFull Path Name: /b/" + CR + "\tFolder does not exist" + CR +  //
      CR + "/" + CR + "\tFull Path Name: /" + CR + "\tFolder does not exist" + CR +      //
      CR + "/a/: /a/" + CR + "\tPATH duplicated" + CR + CR;
  EXPECT_EQ(check.report(), expected);
  EXPECT_EQ(check.report().find('\n'), std::string::npos);

  // Mode 1 appends the folders whose path holds the word, or says there is none.
  check.clear_report();
  check.show_path_folders(1, "B");
  EXPECT_EQ(check.report(), std::string(1, CR) + "System PATH environment variables for B" + CR +
                                CR + CR + "User PATH environment variables" + CR + CR + "B /b/" +
                                CR + "\tFull Path Name: /b/" + CR + "\tFolder does not exist" + CR +
                                CR);
  check.clear_report();
  check.show_path_folders(1, "vorlund");
  EXPECT_NE(check.report().find(std::string(1, CR) + "vorlund was not found in the PATH" + CR),
            std::string::npos);
}

TEST(PathReport, FileLookUpReportsEachHoldingFolderOnce) {
  kestrine::testing::ScratchFolder dir;
  const std::string d1 = (dir / "d1").string() + "/", d2 = (dir / "d2").string() + "/";
  fs::create_directories(d2);
  write(d1 + "libx.so", elf_header(EM_X86_64));
  write(d1 + "notes.txt", "text");
  // d1 twice on PATH, d2 without the file, a missing folder.
  FileEnvironmentCheck check(
      fixture_sources("", d1 + ":" + d2 + ":" + d1 + ":/missing", {{d1, true}, {d2, true}}));
  check.set_modules({"/usr/lib/libother.so"});
  check.button(0, "  libx.so  ");
  const std::string heading = std::string(1, CR) + "System PATH folders containing libx.so" + CR +
                              CR + CR + "User PATH environment variables" + CR;
  EXPECT_EQ(check.report(), heading + CR + "PATH folder: " + d1 + " contains libx.so" + CR +
                                "\tVersion: N/A Size:  64" + CR + "\tDLL can be loaded" + CR +
                                "\tDLL can be x64" + CR + CR);
  // A file of another extension gets no library lines.
  check.button(0, "notes.txt");
  EXPECT_NE(check.report().find("contains notes.txt" + std::string(1, CR) +
                                "\tVersion: N/A Size:  4" + CR + CR),
            std::string::npos);
  // A file on no folder; a blank name leaves the report as it is.
  check.button(0, "absent.so");
  EXPECT_NE(check.report().find(std::string(1, CR) + "absent.so was not found in the PATH" + CR),
            std::string::npos);
  const std::string before = check.report();
  check.button(0, "   ");
  EXPECT_EQ(check.report(), before);
  // A library the program holds says so.
  check.set_modules({"/somewhere/libx.so"});
  check.button(0, "libx.so");
  EXPECT_NE(check.report().find("\tDLL is loaded"), std::string::npos);
}

TEST(ModuleFiles, ArchitectureFromTheElfHeaderOnly) {
  kestrine::testing::ScratchFolder dir;
  struct Case {
    const char* name;
    std::string bytes;
    int code;
  };
  const Case cases[] = {
      {"x86.so", elf_header(EM_386), 1},
      {"x64.so", elf_header(EM_X86_64), 2},
      {"x64be.so", elf_header(EM_X86_64, ET_DYN, true), 2},
      {"arm.so", elf_header(EM_AARCH64), 0},
      // A Windows library ("MZ", with "PE" further on) is no ELF file.
      {"win.dll", "MZ" + std::string(58, '\0') + "\x40\0\0\0PE\0\0\x64\x86", 0},
      {"short.so",
       std::string("\x7f"
                   "ELF",
                   4),
       0},
      {"empty.so", "", 0},
  };
  for (const Case& c : cases) {
    write(dir / c.name, c.bytes);
    EXPECT_EQ(get_module_architecture((dir / c.name).string()), c.code) << c.name;
  }
  EXPECT_EQ(get_module_architecture((dir / "missing.so").string()), 0);
  // Only a shared object of this machine could be loaded.
  write(dir / "prog", elf_header(EM_X86_64, ET_EXEC));
  EXPECT_FALSE(is_loadable_library((dir / "prog").string()));
  EXPECT_EQ(is_loadable_library((dir / "x64.so").string()),
            get_module_architecture("/proc/self/exe") == 2);
}

TEST(ModuleFiles, ProgramModulesFromTheProcessMap) {
  kestrine::testing::ScratchFolder dir;
  std::ofstream(dir / "maps")
      << "55d0-55d1 r--p 00000000 08:01 100 /opt/kestrine/bin/Orvexdb\n"
      << "7f00-7f01 r--p 00000000 08:01 200 /usr/lib/x86_64-linux-gnu/libc.so.6\n"
      << "7f01-7f02 r-xp 00001000 08:01 200 /usr/lib/x86_64-linux-gnu/libc.so.6\n"
      << "7f02-7f03 r--p 00000000 08:01 300 /opt/kestrine/lib/libqelmath.so\n"
      << "7f03-7f04 rw-p 00000000 00:00 0 [heap]\n"
      << "7f04-7f05 r--p 00000000 08:01 400 /tmp/old copy.so (deleted)\n";
  EXPECT_EQ(process_modules((dir / "maps").string()),
            (std::vector<std::string>{"/usr/lib/x86_64-linux-gnu/libc.so.6",
                                      "/opt/kestrine/lib/libqelmath.so", "/tmp/old copy.so"}));
  // The program's own map holds the C library.
  EXPECT_TRUE(holds_module(process_modules(), "libc.so.6"));
}

class SystemFilesReport : public display::testing::DisplayTest {};

TEST_F(SystemFilesReport, VersionLinesHelperLibrariesAndModules) {
  FileEnvironmentCheck check(fixture_sources("", "/nowhere", {}));
  check.set_modules({"/usr/lib/x86_64-linux-gnu/libz.so.1", "/lib/libc.so.6"});
  // Without the numerical library.
  check.button(1, "");
  std::string r = check.report();
  EXPECT_EQ(r.rfind("System files for Orvexdb Version 5.8.72 Date: ", 0), 0u) << r;
  const std::string program_folder = util::system_folders().program_folder;
  EXPECT_NE(r.find(std::string(1, CR) + "App Location " + program_folder + CR +
                   "QEL DLL version not found. You need to install the latest version." + CR + CR),
            std::string::npos);
  EXPECT_NE(r.find(std::string(1, CR) + "System PATH environment variables for vorlund" + CR),
            std::string::npos);
  EXPECT_NE(r.find("vorlund was not found in the PATH"), std::string::npos);
  // The seven helper lines in their order; zlib is held, the library is not loaded.
  const std::string helpers = std::string("Qelmath.dll is not loaded") + CR +
                              "Qelzlibwapi.dll is loaded" + CR + "QelFreeImage.dll is not loaded" +
                              CR + "QelMarchingCubes.dll is not loaded" + CR +
                              "QelMITab.dll is not loaded" + CR + "Qelzip.dll is not loaded" + CR +
                              "Qelunzip.dll is not loaded" + CR + CR;
  EXPECT_NE(r.find(helpers), std::string::npos) << r;
  EXPECT_NE(r.find(std::string(2, CR) + "Program Modules for Orvexdb" + CR + CR +
                   "/usr/lib/x86_64-linux-gnu/libz.so.1" + CR + "/lib/libc.so.6"),
            std::string::npos);
  // The numerical library is found in the program folder, with its size and version.
  EXPECT_NE(r.find(std::string(1, CR) + "libqelmath.so    Path:  " + program_folder +
                   "libqelmath.so" + CR + "\tVersion:  5.8.0.0" + CR + "\tSize:  "),
            std::string::npos)
      << r;
  // The bridge has its line, found or not: whether it is there depends on what has been
  // built and installed beside the program.
  const size_t bridge = r.find(std::string(1, CR) + "qelbridge");
  ASSERT_NE(bridge, std::string::npos) << r;
  const std::string after = r.substr(bridge + 10, 16);
  EXPECT_TRUE(after.starts_with(" File not found") || after.starts_with("    Path:  ")) << after;
  EXPECT_EQ(r.find('\n'), std::string::npos);

  // With the library loaded it answers its version and counts as loaded.
  ASSERT_NE(util::load_qelmath(), nullptr);
  check.button(1, "");
  r = check.report();
  EXPECT_NE(r.find(std::string(1, CR) + "QEL DLL version 5.8" + CR + CR), std::string::npos);
  EXPECT_NE(r.find(std::string("Qelmath.dll is loaded") + CR), std::string::npos);
  EXPECT_NE(r.find(std::string("\tDLL is loaded")), std::string::npos);
  // Its PATH search answers through the library.
  std::string found;
  EXPECT_EQ(check.find_file_in_path("no-such-file-anywhere", found), 0);
}

TEST_F(SystemFilesReport, OpeningCreatesNoSystemFolder) {
  const fs::path home = path("home");
  fs::create_directories(home);
  setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  FileEnvironmentCheck check(fixture_sources("", "", {}));
  const auto folders = check.load();
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(folders.caption.rfind("Check File Environment ", 0), 0u);
  EXPECT_EQ(folders.program_folder, util::system_folders().program_folder);
  EXPECT_EQ(folders.program_data_folder, util::system_folders().program_data_folder);
  for (const std::string& f : util::fixed_install_folders()) EXPECT_FALSE(fs::exists(f)) << f;
}

class SettingsReport : public util::testing::SettingsTest {};

TEST_F(SettingsReport, ListsBothStores) {
  int32_t status = 0;
  kestrine::settings::SaveSetting(1, "Vantorel", "Orvexbase", "Size", "12", status);
  kestrine::settings::SaveSetting(0, "Vantorel", "TarrowView", "Name", "crew", status);
  FileEnvironmentCheck check(fixture_sources("", "", {}));
  check.button(3, "");
  const std::string r = check.report();
  EXPECT_EQ(
      r.rfind("Registry Keys from VB and VBA Program Settings: Vantorel" + std::string(1, CR), 0),
      0u)
      << r;
  EXPECT_NE(r.find("         Key Value 1: Size = 12"), std::string::npos) << r;
  EXPECT_NE(r.find(std::string(4, CR) + "Registry Keys from Pellomar: Vantorel"),
            std::string::npos);
  EXPECT_NE(r.find("         Key Value 1: Name = crew"), std::string::npos) << r;
}

}  // namespace
}  // namespace orvex::mainwin
