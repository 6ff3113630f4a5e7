#include "mainwin/em_import/gilvane_use_flags.h"

#include "db/survey_database.h"
#include "db/survey_file_registration.h"
#include "display/node/node_display.h"
#include "import/tem/tem_file_reader.h"
#include "import/tem/tem_flag_positions.h"
#include "import/tem/tem_import_state.h"
#include "mainwin/em_import/em_import_dialog.h"
#include "mainwin/startup/startup_state.h"
#include "util/runtime/event_pump.h"
#include "util/runtime/file_dialogs.h"

#include "base/replace_file.h"
#include "dao/dao.h"
#include "paths/path_names.h"
#include "prompt/prompt.h"
#include "base/installed_slot.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace orvex::mainwin {

namespace {

namespace fs = std::filesystem;
using kestrine::dao::Value;

constexpr const char* kNewLine = "\r\n";

// A failure while one file is handled, named by it.
class FlagFileError : public std::runtime_error {
 public:
  FlagFileError(const std::string& file, const std::string& what)
      : std::runtime_error("The Gilvane flags of " + file + " could not be updated: " + what) {}
};

class FlagProgress {
 public:
  void append(const std::string& text) {
    text_ += text;
    kestrine::base::installed(em_import_services().show_flag_progress,
                              "The flag update's progress window")(text_);
  }

 private:
  std::string text_;
};

std::vector<fs::path> prc_files(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().filename().string();
    if (fnmatch("*.prc", name.c_str(), FNM_PERIOD | FNM_CASEFOLD) == 0)
      files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string read_bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("the file cannot be opened");
  std::string bytes;
  char chunk[65536];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
    bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
  if (in.bad()) throw std::runtime_error("the file cannot be read");
  return bytes;
}

// The [Survey Data Files] ID the registration gave the file name, if any.
std::optional<int32_t> registered_file(const std::string& name) {
  const std::string stored = db::stored_file_name(name);
  kestrine::dao::Recordset rs = db::survey_database().database.OpenRecordset(
      "SELECT ID FROM [Survey Data Files] WHERE SurveyFile = ?", {Value(stored)});
  if (rs.IsEOF()) return std::nullopt;
  return rs.Fields(0).value().as_long();
}

// The use decisions of the file's raw readings below the node, in reading order.
std::vector<bool> stored_use(int32_t node, int32_t file_id) {
  std::vector<bool> use;
  kestrine::dao::Recordset rs = db::survey_database().database.OpenRecordset(
      "SELECT UseIP FROM [Readings Data Table] WHERE Owner = ? AND SurveyFileID = ? AND "
      "Gain > 0 ORDER BY ReadingID",
      {Value(node), Value(file_id)});
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const Value v = rs.Fields(0).value();
    use.push_back(!v.is_null() && v.as_long() != 0);
  }
  return use;
}

// One file; the number of flags changed in it.
int32_t update_file(const fs::path& file, int32_t node, FlagProgress& progress) {
  const std::string name = file.filename().string();
  const std::optional<int32_t> file_id = registered_file(name);
  if (!file_id) {
    progress.append(std::string(kNewLine) + "This file was not located in the database");
    return 0;
  }
  import::TemImportState& s = import::tem_import_state();
  const util::CoordinateSystemRecord& projection = startup_state().program_coordinate_system;
  s.tem_file_path = file.string();
  int32_t status = 0;
  import::open_tem_file(import::kTemCountingPass, status, projection);
  if (status < 0 || s.tem_channel_count == 0 || s.tem_reading_count == 0) {
    progress.append(std::string(kNewLine) + "No EM data was found in this file");
    return 0;
  }
  import::open_tem_file(import::kTemFullRead, status, projection);
  if (status < 0) {
    progress.append(std::string(kNewLine) + "No EM data was found in this file");
    return 0;
  }

  const std::vector<bool> use = stored_use(node, *file_id);
  if (use.empty()) {
    progress.append(std::string(kNewLine) + "No data was found for this file in the database");
    return 0;
  }
  if (static_cast<int32_t>(use.size()) != s.tem_reading_count) {
    kestrine::prompt::message_box("The number of readings does not match for file " + name);
    progress.append(std::string(kNewLine) + "The number of readings does not match for file");
    return 0;
  }
  const int32_t flags_column = import::tem_role_column(import::TemRole::flags);
  if (flags_column < 1) {
    progress.append(std::string(kNewLine) +
                    "This file has no FLAGS column; it has been left unchanged");
    return 0;
  }

  std::string bytes = read_bytes(file);
  std::vector<int32_t> lines;
  for (const import::TemReading& r : s.tem_readings) lines.push_back(r.line_number);
  const auto flag_bytes = import::locate_tem_flag_bytes(bytes, lines, flags_column);
  int32_t changed = 0;
  for (std::size_t j = 0; j < use.size() && j < flag_bytes.size(); ++j) {
    if (!flag_bytes[j]) continue;
    char& flag = bytes[*flag_bytes[j]];
    if (use[j] && flag == '1') {
      flag = '0';
      ++changed;
    } else if (!use[j] && flag == '0') {
      flag = '1';
      ++changed;
    }
  }
  if (changed > 0 && !kestrine::base::replace_file_contents(file, bytes))
    throw FlagFileError(name, "the file could not be written");
  progress.append(std::string(kNewLine) + "The number of readings updated is " +
                  std::to_string(changed));
  return changed;
}

}  // namespace

void update_gilvane_use_flags() {
  // The node's ID, not its place in the tree: the readings are selected by Owner.
  const int32_t node = display::displayed_node_id();
  if (node <= 0) {
    kestrine::prompt::message_box("You have not selected a data node");
    return;
  }
  std::error_code ec;
  const fs::path remembered = fs::current_path(ec);
  std::string chosen;
  int32_t status = 0;
  util::show_save_file_dialog(chosen, "prc", "Gilvane data files (*.prc)|*.prc|All files (*.*)|*.*",
                              "Select the location of the Gilvane files to update", status);
  if (status == 0) {
    std::string current_file;
    try {
      FlagProgress progress;
      progress.append(std::string("Updating Gilvane data use flags") + kNewLine);
      const fs::path folder = kestrine::paths::folder_of_path(chosen);
      const fs::path backup = folder / "backup";
      fs::create_directories(backup);
      int32_t total = 0;
      util::PacedYield yield;
      for (const fs::path& file : prc_files(folder)) {
        current_file = file.filename().string();
        // The copy before any change: a second run replaces it.
        fs::copy_file(file, backup / file.filename(), fs::copy_options::overwrite_existing);
        progress.append(std::string(kNewLine) + kNewLine + "Processing file: " + current_file);
        total += update_file(file, node, progress);
        yield();
      }
      kestrine::prompt::message_box("The Gilvane flags have been updated. Total changed: " +
                                    std::to_string(total));
    } catch (const FlagFileError& e) {
      kestrine::prompt::message_box(e.what());
    } catch (const std::exception& e) {
      kestrine::prompt::message_box(
          (current_file.empty()
               ? std::string("The Gilvane flags could not be updated: ")
               : "The Gilvane flags of " + current_file + " could not be updated: ") +
          e.what());
    }
  }
  if (!remembered.empty()) fs::current_path(remembered, ec);
}

}  // namespace orvex::mainwin
