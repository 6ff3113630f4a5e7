#include "mainwin/startup/batch_em_commands.h"

#include "commands/main_window_services.h"
#include "eminv/output/em_output_definitions.h"
#include "eminv/results/em_results_output.h"
#include "mainwin/database/survey_close.h"
#include "mainwin/em_import/emlayer_run_import.h"
#include "mainwin/em_runs/batch_em_inversion.h"
#include "mainwin/em_runs/em_process_batch.h"
#include "mainwin/startup/batch_arguments.h"

#include "db/survey_database.h"
#include "dbmaint/survey/survey_tree_control.h"
#include "view/view_state.h"

#include "base/text.h"
#include "debuglog/debug_log.h"
#include "paths/path_names.h"
#include "prompt/prompt.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

namespace orvex::mainwin {

using kestrine::debuglog::write_debug_log;

namespace {

namespace fs = std::filesystem;

constexpr int kFailed = 1;
constexpr int kNotAvailable = 2;

int refuse(const std::string& text) {
  kestrine::prompt::message_box(text);
  return kFailed;
}

int not_available(const std::string& keyword) {
  kestrine::prompt::message_box("The command " + keyword + " is not available");
  return kNotAvailable;
}

std::string first_line_of(const std::string& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

int import_run(ShellWindow& window, const std::string& control_file,
               const std::optional<ImportedRunNames>& names, const commands::BatchEmServices& em) {
  if (!names) {
    return refuse("The run folder of " + control_file +
                  " does not give a database name that stays beside it");
  }
  int32_t status = 0;
  em.import_emlayer_inversion(-1, control_file, names->project, names->line, names->database,
                              status);
  close_database(window);
  return status < 0 ? kFailed : 0;
}

int import_folder_list(ShellWindow& window, const std::string& list,
                       const commands::BatchEmServices& em) {
  std::ifstream in(list);
  int result = 0;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.compare(0, 2, "CD") != 0) continue;
    const std::string folder(kestrine::base::trim_blanks(line.size() > 3 ? line.substr(3) : ""));
    const std::string control = (fs::path(folder) / "emlayer.ctl").string();
    std::error_code ec;
    if (folder.empty() || !fs::is_regular_file(control, ec)) continue;
    const std::optional<ImportedRunNames> names = names_for_run_folder(folder);
    // A folder without two levels above it has no place for its database.
    if (!names) continue;
    if (const int status = import_run(window, control, names, em); status != 0) result = status;
  }
  return result;
}

struct ControlRow {
  int32_t id = 0;
  std::string name;
  int32_t model_id = 0;
};

// Rows in ID order; the name compared ignoring letter case, as the engine compares text.
std::optional<ControlRow> find_named_row(const std::string& table, const std::string& name) {
  auto rs =
      db::survey_database().database.OpenRecordset("SELECT * FROM [" + table + "] ORDER BY ID");
  const std::string wanted = kestrine::base::ascii_upper(name);
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const std::string row_name =
        rs.Fields("Name").is_null() ? "" : rs.Fields("Name").value().as_text();
    if (name.empty() || kestrine::base::ascii_upper(row_name) == wanted) {
      ControlRow row{rs.Fields("ID").value().as_long(), row_name, 0};
      if (table == "Inversion Control" && !rs.Fields("ModelID").is_null())
        row.model_id = rs.Fields("ModelID").value().as_long();
      return row;
    }
  }
  return std::nullopt;
}

}  // namespace

bool select_line(ShellWindow& window, const std::string& word) {
  double number = 0;
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, number);
  if (word.empty() || ec != std::errc() || ptr != end) return false;
  // LineNumber is stored in single precision: compare in it.
  const float wanted = static_cast<float>(number);
  auto rs = db::survey_database().database.OpenRecordset(
      "SELECT ID, LineNumber FROM [Survey Structure] ORDER BY ID");
  int32_t id = 0;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    if (rs.Fields(1).is_null()) continue;
    if (static_cast<float>(rs.Fields(1).value().as_double()) == wanted) {
      id = rs.Fields(0).value().as_long();
      break;
    }
  }
  if (id == 0) return false;
  dbmaint::SurveyTreeControl* tree = window.survey_tree();
  const int handle = tree ? tree->GetKeyNode(dbmaint::survey_node_key(id)) : 0;
  write_debug_log(1, "hNode " + std::to_string(handle));
  if (handle < 1 || view::view_state().current_node < 1) return false;
  window.select_node(handle);
  write_debug_log(1, "structure_NodeClick");
  return true;
}

namespace {

int invert_line(const InversionWords& words, const commands::BatchEmServices& em) {
  std::optional<ControlRow> control = find_named_row("Inversion Control", words.control_name);
  if (!control) return refuse("The inversion control " + words.control_name + " does not exist");
  write_debug_log(1, "ctlName " + control->name);
  commands::EmInversionRun run;
  run.model_id = control->model_id;
  if (!words.model_name.empty()) {
    std::optional<ControlRow> model = find_named_row("Initial Inversion Models", words.model_name);
    if (!model) return refuse("The initial model " + words.model_name + " does not exist");
    run.model_id = model->id;
  }
  run.resume = words.resume;
  run.forward_option = words.forward_option;
  run.previous_model_flag = words.previous_model_flag;
  run.previous_model_threshold = words.previous_model_threshold;
  run.tx_line = view::view_state().selected_tx_lines[0];
  run.control_id = control->id;
  write_debug_log(1, "call run_emlayer_inversion");
  em.run_emlayer_inversion(run);
  write_debug_log(1, "return run_emlayer_inversion");
  return 0;
}

int write_output(const std::string& definitions, const commands::BatchEmServices& em) {
  write_debug_log(1, "call read_emlayer_output_definitions " + definitions);
  if (definitions.empty()) return refuse("No output definitions file was given");
  bool grid_images = false;
  int32_t status = 0;
  em.read_emlayer_output_definitions(definitions, grid_images, status);
  write_debug_log(1, "done read_emlayer_output_definitions " + std::to_string(status));
  if (status < 0) return kFailed;
  const std::string line = view::view_state().selected_rx_lines[0];
  // The receiver line names the file: it must stay one name in the database's folder.
  const std::optional<std::string> name = file_name_component(line);
  if (!name) return refuse("The receiver line " + line + " cannot name an output file");
  std::string folder = kestrine::paths::folder_of_path(db::survey_database().path);
  const std::string file =
      (folder.empty() ? fs::path(*name + ".xyz") : fs::path(folder) / (*name + ".xyz")).string();
  write_debug_log(1, "output_emlayer_inversion line: " + line + " output file: " + file);
  em.output_emlayer_inversion(line, file, grid_images);
  write_debug_log(1, "Done output_emlayer_inversion");
  return 0;
}

int32_t inversion_control_rows() {
  auto rs =
      db::survey_database().database.OpenRecordset("SELECT COUNT(*) FROM [Inversion Control]");
  return rs.Fields(0).value().as_long();
}

// Takes the first word off the text; the text keeps what follows, trimmed.
std::string take_first_word(std::string& text) {
  const std::string_view trimmed = kestrine::base::trim_blanks(text);
  const size_t blank = trimmed.find(' ');
  std::string word(trimmed.substr(0, blank));
  text = blank == std::string_view::npos
             ? ""
             : std::string(kestrine::base::trim_blanks(trimmed.substr(blank)));
  return word;
}

}  // namespace

std::optional<std::string> emlayer_source_refusal(const std::string& file) {
  std::error_code ec;
  const std::string extension = kestrine::base::ascii_upper(kestrine::paths::file_extension(file));
  if (fs::is_directory(file, ec) ||
      (fs::exists(file, ec) && extension != "CTL" && extension != "BAT"))
    return "The EMLAYER value must be an EM inversion control file (.ctl) or a list of run "
           "folders (.bat): " +
           file;
  if (!fs::is_regular_file(file, ec)) return "The specified EMLAYER file doesn't exist: " + file;
  return std::nullopt;
}

int import_emlayer_runs(ShellWindow& window, const std::string& file,
                        const commands::BatchEmServices& em) {
  if (const std::optional<std::string> refusal = emlayer_source_refusal(file))
    return refuse(*refusal);
  if (!em_command_available("EMLAYER", em)) return not_available("EMLAYER");
  const std::string extension = kestrine::base::ascii_upper(kestrine::paths::file_extension(file));
  if (extension == "CTL")
    return import_run(window, file, names_for_control_file(file, first_line_of(file)), em);
  return import_folder_list(window, file, em);
}

commands::BatchEmServices program_batch_em_services(ShellWindow& window) {
  commands::BatchEmServices em;
  em.import_emlayer_inversion = [&window](int32_t mode, const std::string& control_file,
                                          const std::string& project, const std::string& line,
                                          const std::string& database, int32_t& status) {
    // The command line names the control file's label the project and the run
    // folder's name the line: the import's line label and description.
    std::string chline = project;
    std::string description = line;
    std::string path = database;
    status = 0;
    // A run that ended early is a failed import for the command line.
    if (!import_emlayer_inversion(window, mode, control_file, chline, description, path, status) &&
        status >= 0)
      status = -1;
  };
  em.run_emlayer_process = [](const commands::BatchEmServices::LineSelector& select_line) {
    return run_emlayer_process(select_line);
  };
  em.run_emlayer_inversion = [](const commands::EmInversionRun& run) {
    eminv::EmRunParameters p = em_run_parameters(run);
    eminv::run_emlayer_inversion(p);
  };
  em.read_emlayer_output_definitions = eminv::read_emlayer_output_definitions_for_batch;
  em.output_emlayer_inversion = eminv::output_emlayer_inversion_for_batch;
  return em;
}

bool em_command_available(const std::string& keyword, const commands::BatchEmServices& em) {
  if (keyword == "EMLAYER") return static_cast<bool>(em.import_emlayer_inversion);
  if (keyword == "EMPROCESS") return static_cast<bool>(em.run_emlayer_process);
  if (keyword == "EMINVERT") return static_cast<bool>(em.run_emlayer_inversion);
  if (keyword == "EMOUTPUT")
    return em.read_emlayer_output_definitions && em.output_emlayer_inversion;
  return true;
}

int run_em_command(ShellWindow& window, const std::string& keyword, const std::string& rest,
                   const commands::BatchEmServices& em) {
  if (!em_command_available(keyword, em)) return not_available(keyword);
  InversionWords words;
  if (keyword == "EMINVERT") {
    if (auto error = parse_inversion_words(rest, words)) return refuse(*error);
  }
  if (inversion_control_rows() < 1) return refuse("The database has no inversion control");
  write_debug_log(1, "form.show");
  if (keyword == "EMPROCESS") {
    const int status = em.run_emlayer_process(
        [&window](const std::string& line_number) { return select_line(window, line_number); });
    return status == 0 ? 0 : kFailed;
  }
  std::string remaining = rest;
  const std::string line_word = take_first_word(remaining);
  if (!select_line(window, line_word)) return refuse("No survey line " + line_word + " to display");
  if (keyword != "EMINVERT") return write_output(remaining, em);
  commands::set_check_box("Check_inverted", 1);
  return invert_line(words, em);
}

}  // namespace orvex::mainwin
