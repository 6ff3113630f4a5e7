// The file-environment check: the reports of the "Check File Environment" window on
// the program's installation. Reports are plain text with lines ended by a lone CR
// and indented by one TAB; each step appends to the report text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mainwin/diagnostics/path_folders.h"

namespace orvex::mainwin {

// The library and program files the system files report looks for, in groups (a row
// marked `group_start` first writes an empty line).
struct SystemFileRow {
  const char* file_name;
  bool group_start;
};
const std::vector<SystemFileRow>& system_file_rows();

// What the window shows when it opens.
struct FileEnvironmentFolders {
  std::string caption;              // "Check File Environment <user> on <domain>"
  std::string current_folder;       // CWD
  std::string program_folder;       // App folder
  std::string program_data_folder;  // Common App
};

// The numerical library's PATH search with a 256-character answer: the found path with
// the answer's trailing blanks, and its length (0 when not found); nothing when the
// library is not loaded.
std::optional<std::int32_t> library_find_file_in_path(std::string_view name, std::string& path);

class FileEnvironmentCheck {
 public:
  explicit FileEnvironmentCheck(PathSources sources = system_path_sources());

  // Refreshes the program's folders (creating no system folder) and gives the texts of
  // the window's boxes.
  FileEnvironmentFolders load();

  const std::string& report() const { return report_; }
  void clear_report() { report_.clear(); }
  // The window's four buttons: 0 looks the file up along PATH (a blank name does
  // nothing), 1 the system files report, 2 all PATH folders, 3 the settings report.
  void button(int index, std::string_view file_name);

  // Mode 0 lists every PATH folder, mode 1 those whose path holds the word, mode 2
  // the folders that hold the file of that name.
  void show_path_folders(int mode, std::string_view word);
  void show_system_files();
  void show_settings_keys();

  // The first existing file of that name among the program folder, the system's library
  // folders, the current folder and the existing PATH folders; empty when none.
  std::string find_library(std::string_view name);
  // The PATH folder + name of the first PATH entry holding the file; 0 (path left as it
  // is) when the PATH list is empty, else the path's length.
  std::int32_t find_file_in_path_list(std::string_view name, std::string& path);
  // Through the numerical library's PATH search, or the list's when it is missing.
  std::int32_t find_file_in_path(std::string_view name, std::string& path);
  // The numerical library's id, major and minor version; zeros when it is missing.
  static void get_qel_version(std::int32_t& id, std::int32_t& major, std::int32_t& minor);

  const std::vector<PathFolderEntry>& path_list();
  // Replaces the module list the reports use (tests); by default the program's own.
  void set_modules(std::vector<std::string> modules) { modules_ = std::move(modules); }

 private:
  const std::vector<std::string>& modules();
  // "An error occurred while locating the file: " + the description, with OK.
  static void report_failure(std::string_view prefix, std::string_view description);

  PathSources sources_;
  std::vector<PathFolderEntry> list_;
  bool modules_read_ = false;
  std::vector<std::string> modules_;
  std::string report_;
};

}  // namespace orvex::mainwin
