#include "mainwin/diagnostics/file_environment.h"

#include <unistd.h>

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>

#include "base/text.h"
#include "mainwin/diagnostics/module_files.h"
#include "paths/path_names.h"
#include "prompt/prompt.h"
#include "qelmath_calls/qelmath_calls.h"
#include "settings/application_keys.h"
#include "settings/settings_tree.h"
#include "util/runtime/program_folders.h"
#include "util/runtime/program_version.h"
#include "util/runtime/support_libraries.h"
#include "util/util_state.h"

namespace orvex::mainwin {

namespace {

constexpr char CR = '\r';
constexpr char TAB = '\t';

bool file_exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

std::string file_length(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  return ec ? std::string("0") : std::to_string(size);
}

std::string folder_with_slash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

std::string current_folder() {
  std::error_code ec;
  auto p = std::filesystem::current_path(ec);
  return ec ? std::string() : p.string();
}

std::string environment(const char* name, const char* fallback = nullptr) {
  const char* v = std::getenv(name);
  if (!v && fallback) v = std::getenv(fallback);
  return v ? v : "";
}

std::string version_text() {
  const auto& v = util::program_version;
  return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.revision);
}

// The system's general date and time form: the short date and the time with seconds.
std::string general_date_now() {
  const QLocale locale;
  const QDateTime now = QDateTime::currentDateTime();
  return (locale.toString(now.date(), QLocale::ShortFormat) + " " + now.time().toString("HH:mm:ss"))
      .toStdString();
}

std::string architecture_lines(int code, bool indent_first, bool newline_after) {
  const std::string lead = indent_first ? std::string(1, TAB) : std::string(1, CR) + TAB;
  const std::string tail = newline_after ? std::string(1, CR) : std::string();
  if (code == 1) return lead + "DLL is Win32" + tail;
  if (code == 2) return lead + "DLL can be x64" + tail;
  return {};
}

}  // namespace

const std::vector<SystemFileRow>& system_file_rows() {
  static const std::vector<SystemFileRow> rows = {
      // The system's own files.
      {"libqelmath.so", false},
      {"qelbridge", false},
      // The database engine, compression, images and numerics from the system.
      {"libsqlite3.so.0", true},
      {"libz.so.1", false},
      {"libfreeimage.so.3", false},
      {"libfftw3.so.3", false},
      {"libblas.so.3", false},
      // The window toolkit's run-time libraries.
      {"libQt6Core.so.6", true},
      {"libQt6Gui.so.6", false},
      {"libQt6Widgets.so.6", false},
      // The compiler's run-time libraries, the OpenMP run time and the C library.
      {"libstdc++.so.6", true},
      {"libgcc_s.so.1", false},
      {"libgomp.so.1", false},
      {"libm.so.6", false},
      {"libc.so.6", false},
  };
  return rows;
}

FileEnvironmentCheck::FileEnvironmentCheck(PathSources sources) : sources_(std::move(sources)) {}

FileEnvironmentFolders FileEnvironmentCheck::load() {
  auto& state = util::system_folders();
  // The folders afresh, but not the program folder; only the per-user data folder may
  // be created.
  const std::string program_folder = state.program_folder;
  util::init_system_folders();
  state.program_folder = program_folder.empty() ? util::get_program_folder() : program_folder;
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) != 0) host[0] = 0;
  std::string domain = environment("USERDOMAIN");
  if (domain.empty()) domain = host;
  FileEnvironmentFolders f;
  f.caption = "Check File Environment " + environment("USERNAME", "USER") + " on " + domain;
  f.current_folder = current_folder();
  f.program_data_folder = state.program_data_folder;
  f.program_folder = state.program_folder;
  return f;
}

const std::vector<PathFolderEntry>& FileEnvironmentCheck::path_list() {
  try {
    build_path_list(list_, sources_);
  } catch (const std::exception& e) {
    report_failure("An error orrurred while setting up the path information: ", e.what());
  }
  return list_;
}

const std::vector<std::string>& FileEnvironmentCheck::modules() {
  if (!modules_read_) {
    if (modules_.empty()) modules_ = process_modules();
    modules_read_ = true;
  }
  return modules_;
}

void FileEnvironmentCheck::report_failure(std::string_view prefix, std::string_view description) {
  kestrine::prompt::message_box(std::string(prefix) + std::string(description));
}

void FileEnvironmentCheck::button(int index, std::string_view file_name) {
  try {
    switch (index) {
      case 0: {
        const std::string name(kestrine::base::trim_blanks(file_name));
        if (!name.empty()) show_path_folders(2, name);
        break;
      }
      case 1:
        clear_report();
        show_system_files();
        break;
      case 2:
        clear_report();
        show_path_folders(0, "");
        break;
      case 3:
        clear_report();
        show_settings_keys();
        break;
      default:
        break;
    }
  } catch (const std::exception& e) {
    report_failure("An error occurred while locating the file: ", e.what());
  }
}

void FileEnvironmentCheck::show_path_folders(int mode, std::string_view word_in) {
  const std::string word(word_in);
  try {
    std::string heading;
    if (mode == 0)
      heading = "System PATH environment variables";
    else if (mode == 1)
      heading = "System PATH environment variables for " + word;
    else
      heading = "System PATH folders containing " + word;
    if (mode != 0 && word.empty()) return;
    bool library = false;
    if (mode == 2) {
      report_.clear();
      library = is_library_name(word);
    }
    report_ += CR + heading + CR;
    const auto& list = path_list();
    const std::string lower_word = kestrine::base::ascii_lower(word);
    bool user_heading = false;
    bool taken = false;
    for (const PathFolderEntry& e : list) {
      if (!e.system && !user_heading) {
        report_ += std::string(2, CR) + "User PATH environment variables" + CR;
        user_heading = true;
      }
      std::string text;
      if (mode == 0 || mode == 1) {
        if (mode == 1 &&
            kestrine::base::ascii_lower(e.full_path).find(lower_word) == std::string::npos)
          continue;
        taken = true;
        if (mode == 1) text = word + " ";
        if (e.duplicate == 0)
          text += e.folder_text + CR + TAB + "Full Path Name: " + e.full_path + CR;
        else
          text += e.folder_text + ": " + e.full_path + CR + TAB + "PATH duplicated" + CR;
        if (!e.exists) text += std::string(1, TAB) + "Folder does not exist" + CR;
      } else {
        const std::string found = e.full_path + word;
        if (!e.exists || e.duplicate != 0 || !file_exists(found)) continue;
        taken = true;
        const std::string version = util::get_file_version(found);
        text = "PATH folder: " + e.full_path + " contains " + word + CR + TAB +
               (version.empty() ? std::string("Version: N/A") : "Version: " + version) +
               " Size:  " + file_length(found) + CR;
        if (library) {
          text += TAB + library_load_status_text(word, found, modules()) + CR;
          text += architecture_lines(get_module_architecture(found), true, true);
        }
      }
      if (!text.empty()) report_ += CR + text;
    }
    if (!taken && mode != 0) report_ += CR + word + " was not found in the PATH";
    report_ += CR;
  } catch (const std::exception& e) {
    report_failure("An error orrurred while displaying the path information: ", e.what());
  }
}

std::string FileEnvironmentCheck::find_library(std::string_view name_in) {
  const std::string name(name_in);
  const auto& state = util::system_folders();
  std::vector<std::string> folders;
  folders.push_back(folder_with_slash(state.program_folder));
  folders.push_back(folder_with_slash(state.system_folder));
  // Where the system's loader found the program's own libraries.
  for (const std::string& m : modules()) {
    const std::string folder = kestrine::paths::folder_of_path(m);
    if (std::find(folders.begin(), folders.end(), folder) == folders.end())
      folders.push_back(folder);
  }
  folders.push_back(folder_with_slash(state.windows_folder));
  folders.push_back(folder_with_slash(current_folder()));
  for (const std::string& folder : folders)
    if (folder.size() > 1 || folder == "/")
      if (file_exists(folder + name)) return folder + name;
  for (const PathFolderEntry& e : path_list())
    if (e.exists && file_exists(e.full_path + name)) return e.full_path + name;
  return {};
}

std::int32_t FileEnvironmentCheck::find_file_in_path_list(std::string_view name,
                                                          std::string& path) {
  const auto& list = path_list();
  if (list.empty()) return 0;
  path.clear();
  for (const PathFolderEntry& e : list)
    if (file_exists(e.full_path + std::string(name))) {
      path = e.full_path + std::string(name);
      break;
    }
  return static_cast<std::int32_t>(path.size());
}

std::optional<std::int32_t> library_find_file_in_path(std::string_view name, std::string& path) {
  const auto& calls = kestrine::qelmath::qelmath_calls();
  if (!calls.FINDFILEINPATH) return std::nullopt;
  std::string buffer(256, ' ');
  const std::int32_t n =
      calls.FINDFILEINPATH(name.data(), static_cast<std::int32_t>(name.size()), buffer.data(),
                           static_cast<std::int32_t>(buffer.size()));
  if (n > 0) path = buffer;
  return n;
}

std::int32_t FileEnvironmentCheck::find_file_in_path(std::string_view name, std::string& path) {
  if (const auto n = library_find_file_in_path(name, path)) return *n;
  return find_file_in_path_list(name, path);
}

void FileEnvironmentCheck::get_qel_version(std::int32_t& id, std::int32_t& major,
                                           std::int32_t& minor) {
  id = major = minor = 0;
  const auto& calls = kestrine::qelmath::qelmath_calls();
  if (calls.QEL_DLL_VERSION) calls.QEL_DLL_VERSION(&id, &major, &minor);
}

void FileEnvironmentCheck::show_system_files() {
  std::string row_name;  // the row being written, for the failure message
  auto step = [&](auto&& body) {
    try {
      body();
    } catch (const std::exception& e) {
      report_failure("An error occurred while locating the file: ", row_name + " " + e.what());
    }
  };
  const std::string exe = util::program_executable_name;
  step([&] {
    report_ = "System files for " + exe + " Version " + version_text() +
              " Date: " + general_date_now() + CR;
  });
  step([&] {
    report_ += CR + std::string("App Location ") + util::system_folders().program_folder;
  });
  step([&] {
    std::int32_t id, major, minor;
    get_qel_version(id, major, minor);
    if (id < 1)
      report_ += CR +
                 std::string("QEL DLL version not found. You need to install the latest version.") +
                 CR + CR;
    else
      report_ += CR + std::string("QEL DLL version ") + std::to_string(major) + "." +
                 std::to_string(minor) + CR + CR;
  });
  step([&] { show_path_folders(1, "vorlund"); });
  for (const SystemFileRow& row : system_file_rows()) {
    step([&] {
      row_name = row.file_name;
      if (row.group_start) report_ += CR;
      const std::string found(kestrine::base::trim_blanks(find_library(row.file_name)));
      if (found.empty()) {
        report_ += CR + row_name + " File not found" + CR;
        return;
      }
      const std::string version = util::get_file_version(found);
      std::string text = row_name + "    Path:  " + found + CR + TAB +
                         (version.empty() ? std::string("Version:  N/A") : "Version:  " + version) +
                         CR + TAB + "Size:  " + file_length(found);
      text += CR + std::string(1, TAB) + library_load_status_text(row_name, found, modules());
      text += architecture_lines(get_module_architecture(found), false, true);
      report_ += CR + text + CR;
    });
  }
  step([&] {
    report_ += std::string(2, CR);
    const auto& mods = modules();
    for (const HelperLibrary& h : helper_libraries()) {
      bool held = holds_module(mods, h.file_name);
      if (std::string_view(h.file_name) == "libqelmath.so")
        held = held || util::util_state().qelmath_module != nullptr;
      report_ += std::string(h.report_name) + (held ? " is loaded" : " is not loaded") + CR;
    }
    report_ += CR;
  });
  step([&] {
    const auto& mods = modules();
    if (mods.empty()) return;
    report_ += std::string(2, CR) + "Program Modules for " + exe + CR;
    for (const std::string& m : mods) report_ += CR + m;
  });
}

void FileEnvironmentCheck::show_settings_keys() {
  std::string first =
      "Registry Keys from VB and VBA Program Settings: Vantorel" + std::string(1, CR);
  const std::string company = std::string(kestrine::settings::company_application) + "\\";
  kestrine::settings::copy_registry_tree(1, company, "", first, -2);
  report_ = first;
  std::string second = std::string(2, CR) + "Registry Keys from Pellomar: Vantorel";
  kestrine::settings::copy_registry_tree(0, company, "", second, -2);
  report_ += std::string(2, CR) + second;
}

}  // namespace orvex::mainwin
