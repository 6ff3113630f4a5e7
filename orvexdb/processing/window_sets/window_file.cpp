#include "processing/window_sets/window_file.h"

#include "base/temp_names.h"
#include "base/text.h"
#include "errors/error_report.h"
#include "paths/path_names.h"
#include "processing/window_sets/builtin_windows.h"
#include "processing/processing_state.h"
#include "processing/window_sets/window_file_format.h"
#include "processing/window_sets/window_match.h"
#include "processing/window_sets/window_rows.h"
#include "prompt/prompt.h"
#include "util/runtime/file_dialogs.h"
#include "util/runtime/program_folders.h"
#include "util/util_state.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace orvex::processing {

namespace {

namespace prompt = kestrine::prompt;
constexpr const char* kFilter = "Time Window Definition Files (*.dat)|*.dat|All files (*.*)|*.*";

// The current folder as it was when the operation began, restored on every way out.
class FolderGuard {
 public:
  FolderGuard() : folder_(fs::current_path(error_)) {}
  ~FolderGuard() {
    std::error_code ignored;
    if (!error_) fs::current_path(folder_, ignored);
  }
  FolderGuard(const FolderGuard&) = delete;
  FolderGuard& operator=(const FolderGuard&) = delete;

 private:
  std::error_code error_;
  fs::path folder_;
};

void store_builtin_sets(kestrine::dao::Recordset& table, kestrine::dao::Database* readings) {
  for (int k = 1; k <= 17; ++k) {
    if (k <= 6)
      set_scintrex_windows(k);
    else if (k <= 11)
      set_elrec_windows(k - 6);
    else if (k == 12)
      set_gdp_windows(0.5f);
    else if (k == 13)
      set_gdp_windows(0.125f);
    else if (k == 14)
      set_gdp_windows(0.0625f);
    else if (k == 15)
      set_gdp_windows(0.03125f);
    else if (k == 16)
      set_tem_windows();
    else
      set_elrec_windows(6);
    store_window_set_by_name(table, current_window_set(), readings);
  }
  if (!(table.IsBOF() && table.IsEOF())) table.MoveFirst();
}

// Reads the default file into the table; false when the built-in sets must be stored.
bool store_default_file_sets(const std::string& path, kestrine::dao::Recordset& table,
                             kestrine::dao::Database* readings) {
  std::ifstream in(path, std::ios::binary);
  WindowFileReader reader(in);
  if (!in || !reader.read_header()) {
    prompt::message_box("The default time window file is not valid");
    return false;
  }
  int stored = 0;
  for (;;) {
    TimeWindowSet& set = current_window_set();
    const WindowFileReader::Result result = reader.next(set);
    if (result == WindowFileReader::Result::End) break;
    if (result != WindowFileReader::Result::Set) {
      prompt::message_box("The default time window file is not valid");
      return false;
    }
    store_window_set_by_name(table, set, readings);
    ++stored;
  }
  if (stored == 0) {
    prompt::message_box("The default time window file is not valid for the set: " +
                        reader.last_name_line());
    return false;
  }
  // This set is present whatever the file holds.
  set_elrec_windows(6);
  int32_t status = 0;
  match_time_windows(0, table, status);
  return true;
}

// Every stored set of the table, in table order.
std::vector<TimeWindowSet> table_sets(kestrine::dao::Recordset& table) {
  std::vector<TimeWindowSet> sets;
  if (table.IsBOF() && table.IsEOF()) return sets;
  for (table.MoveFirst(); !table.IsEOF(); table.MoveNext())
    if (auto set = read_window_row(table, false)) sets.push_back(std::move(*set));
  return sets;
}

// The sets of an existing window file, as far as it reads.
std::vector<TimeWindowSet> file_sets(const std::string& path) {
  std::vector<TimeWindowSet> sets;
  std::ifstream in(path, std::ios::binary);
  WindowFileReader reader(in);
  if (!in || !reader.read_header()) return sets;
  TimeWindowSet set;
  while (reader.next(set) == WindowFileReader::Result::Set) sets.push_back(set);
  return sets;
}

// Writes the text under a temporary name beside the target and then puts it in place;
// with a backup path the previous file becomes the backup first.
void replace_file(const fs::path& target, const std::string& text, const fs::path& backup) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  auto temp = kestrine::base::make_unique_file(folder, ".windows-", ".tmp");
  if (!temp) throw std::runtime_error("Cannot create a file in " + folder.string());
  try {
    {
      std::ofstream out(*temp, std::ios::binary | std::ios::trunc);
      out << text;
      out.close();
      if (!out) throw std::runtime_error("Cannot write " + temp->string());
    }
    std::error_code ec;
    if (!backup.empty() && fs::exists(target, ec)) {
      fs::remove(backup, ec);
      fs::copy_file(target, backup, fs::copy_options::overwrite_existing);
    }
    fs::rename(*temp, target);
  } catch (...) {
    std::error_code ignored;
    fs::remove(*temp, ignored);
    throw;
  }
}

}  // namespace

std::string default_window_file_path() {
  return (fs::path(util::system_folders().install_folder) / "TimeWindows.dat").string();
}

void load_default_time_windows(kestrine::dao::Recordset& table,
                               kestrine::dao::Database* readings_database) {
  const std::string path = util::relocate_data_file(default_window_file_path());
  if (!path.empty() && store_default_file_sets(path, table, readings_database)) return;
  store_builtin_sets(table, readings_database);
}

void read_time_window_file(kestrine::dao::Recordset& table,
                           kestrine::dao::Database* readings_database) {
  FolderGuard folder;
  std::string path = "*.dat";
  int32_t status = 1;
  util::show_open_file_dialog(path, kFilter, "Specify the Time Window Definition File to read", 0,
                              status);
  if (status != 0) return;
  try {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
      prompt::message_box("That file does not exist");
      return;
    }
    std::ifstream in(path, std::ios::binary);
    WindowFileReader reader(in);
    if (!in || !reader.read_header()) {
      prompt::message_box("That file does not have the correct format");
      return;
    }
    int new_count = 0;
    int edited_count = 0;
    TimeWindowSet set;
    for (;;) {
      const WindowFileReader::Result result = reader.next(set);
      if (result == WindowFileReader::Result::Invalid) {
        prompt::message_box("The time window file is not valid");
        return;
      }
      if (result != WindowFileReader::Result::Set) break;
      if (!find_window_row(table, set.Name)) {
        table.AddNew();
        write_window_row(table, set);
        ++new_count;
        continue;
      }
      if (window_set_in_use(readings_database, table.Fields("ID").value().as_long())) continue;
      const prompt::Answer answer =
          prompt::message_box("The database already has windows with the name " + set.Name +
                                  ". Do you wish to replace them?",
                              {}, prompt::Buttons::YesNoCancel);
      if (answer == prompt::Answer::Cancel) break;
      if (answer != prompt::Answer::Yes) continue;
      table.Edit();
      write_window_row(table, set);
      ++new_count;
      ++edited_count;
    }
    prompt::message_box(
        "The time window file has been loaded. New windows: " + std::to_string(new_count) +
        " Edited windows: " + std::to_string(edited_count));
  } catch (const std::exception& error) {
    kestrine::errors::show_error("There was an error reading the time window file: ", error);
  }
}

void save_time_window_file(int32_t mode, kestrine::dao::Recordset& table) {
  FolderGuard folder;
  std::vector<TimeWindowSet> sets = table_sets(table);
  fs::path target;
  fs::path backup;
  if (mode == 0) {
    target = default_window_file_path();
    backup = fs::path(target).replace_extension(".bak");
    // The default file is the user's collection: sets of other databases stay in it.
    for (TimeWindowSet& kept : file_sets(target.string())) {
      bool listed = false;
      for (const TimeWindowSet& set : sets)
        listed = listed ||
                 kestrine::base::equal_ignoring_ascii_case(written_set_name(set.Name), kept.Name);
      if (!listed) sets.push_back(std::move(kept));
    }
  } else {
    std::string path;
    int32_t status = 1;
    util::show_save_file_dialog(path, "dat", kFilter,
                                "Select the time window definition file to create", status);
    if (status != 0) return;
    target = path;
    if (!target.has_extension()) target += ".dat";
    std::error_code ec;
    if (fs::exists(target, ec) &&
        prompt::message_box("That file already, exists, overwrite?", {}, prompt::Buttons::YesNo) !=
            prompt::Answer::Yes)
      return;
  }
  replace_file(target, window_file_text(sets), backup);
  if (mode != 0) prompt::message_box("The windows have been saved");
}

}  // namespace orvex::processing
