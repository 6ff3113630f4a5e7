#include "bench/support/bench_program.h"

#include "bench/support/stored_rows.h"

#include "db/readings/current_reading_dataset.h"
#include "db/schema/schema_creation.h"
#include "db/survey_database.h"
#include "dbmaint/survey/survey_open_close.h"
#include "dbmaint/upgrade/structure_upgrade.h"
#include "dbmaint/upgrade/upgrade_state.h"
#include "import/driver/import_file_types.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/import_values.h"
#include "import/window/import_command_options.h"
#include "import/window/import_window.h"
#include "import/window/import_window_services.h"
#include "import/window/import_window_state.h"
#include "mainwin/em_import/em_import_dialog.h"
#include "processing/processing_state.h"
#include "program/program_hooks.h"
#include "program/program_state.h"
#include "util/runtime/program_folders.h"
#include "util/util_state.h"

#include "dao/dao.h"
#include "prompt/prompt.h"
#include "prompt/scripted_prompt.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <locale>
#include <map>
#include <memory>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace orvex::bench {

namespace {

// The quiet prompt of a batch run (first button, offered text), which also names a
// new set of time windows as a user would: a blank name would refuse the import.
class BenchPrompt : public kestrine::prompt::Prompt {
 public:
  explicit BenchPrompt(std::ostream* echo)
      : inner_(echo, kestrine::prompt::ScriptedPrompt::Mode::Quiet) {}
  kestrine::prompt::Answer message_box(std::string_view text, std::string_view title,
                                       kestrine::prompt::Buttons buttons,
                                       kestrine::prompt::Icon icon) override {
    return inner_.message_box(text, title, buttons, icon);
  }
  std::optional<std::string> input_box(std::string_view text, std::string_view title,
                                       std::string_view default_value) override {
    if (text.starts_with("Data with time windows which do not match") && default_value.empty())
      inner_.queue_input("Imported windows");
    return inner_.input_box(text, title, default_value);
  }
  std::vector<std::string> texts() const { return inner_.texts(); }
  void queue_input(const std::string& text) { inner_.queue_input(text); }

 private:
  kestrine::prompt::ScriptedPrompt inner_;
};

std::shared_ptr<BenchPrompt>& bench_prompt() {
  static std::shared_ptr<BenchPrompt> prompt;
  return prompt;
}

// KESTRINE_BENCH_ECHO=1 shows every prompt text on the standard error, to see what a
// case ran into.
std::ostream* prompt_echo() {
  const char* echo = std::getenv("KESTRINE_BENCH_ECHO");
  return echo && *echo == '1' ? &std::cerr : nullptr;
}

int32_t& survey_node() {
  static int32_t node = 0;
  return node;
}

void list_tables(db::SurveyDatabase& survey) {
  survey.table_list = {std::string()};
  survey.table_count = 0;
  kestrine::dao::TableDefs& defs = survey.database.GetTableDefs();
  defs.Refresh();
  for (int i = 0; i < defs.Count(); ++i) {
    survey.table_list.push_back(defs[i].Name());
    ++survey.table_count;
  }
}

void make_ready(db::SurveyDatabase& survey) {
  int32_t status = 0;
  dbmaint::Open_MDB(survey, status);
  if (status != 0) throw std::runtime_error("the survey database did not open: " + survey.path);
}

// The entry of that text in one of the import window's lists, chosen.
void pick(import::ComboValue& list, const std::string& text) {
  const auto at = std::find(list.items.begin(), list.items.end(), text);
  if (at == list.items.end()) throw std::runtime_error("the import window lists no " + text);
  list.select(static_cast<int32_t>(at - list.items.begin()));
}

// An import into the open survey: its node choice answered with the survey's node.
void answer_node_choice() {
  if (!db::survey_database().open) throw std::runtime_error("no survey database is open");
  processing::NodeSelection& choice = processing::processing_state().node_selection;
  choice.selected_parent_key = "ID_" + std::to_string(survey_node());
  choice.show_dialog = [] { util::util_state().dialog_cancelled = 0; };
}

// The readings the survey holds once `who` said what it says when it stored a file's
// readings (`stored`) among the prompt's texts from `shown_before` on; else the error,
// with what it said.
int64_t readings_stored(std::size_t shown_before, std::string_view stored, const char* who) {
  const std::vector<std::string> texts = prompt_texts();
  for (std::size_t i = shown_before; i < texts.size(); ++i)
    if (texts[i].starts_with(stored)) return survey_reading_count();
  std::string said;
  for (std::size_t i = shown_before; i < texts.size(); ++i) said += "\n  " + texts[i];
  throw std::runtime_error(std::string(who) + " stored nothing; it said:" + said);
}

int32_t add_survey_node(kestrine::dao::Database& db) {
  db.Execute("INSERT INTO [Survey Structure] (Name, Owner) VALUES ('Survey', 1)");
  kestrine::dao::Recordset rs = db.OpenRecordset("SELECT MAX(ID) FROM [Survey Structure]");
  return rs.Fields(0).value().as_long();
}

double clock_seconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

}  // namespace

double cpu_seconds() { return clock_seconds(CLOCK_PROCESS_CPUTIME_ID); }

double thread_cpu_seconds() { return clock_seconds(CLOCK_THREAD_CPUTIME_ID); }

void reset_bench_program() {
  reset_program_state();
  std::setlocale(LC_ALL, "C");
  std::locale::global(std::locale::classic());
  // Empty settings and install folders: an import writes the window sets it adds into
  // the default window file there, which a new survey would start from.
  const std::filesystem::path config = run_folder() / "config";
  const std::filesystem::path install = run_folder() / "install";
  for (const std::filesystem::path& folder : {config, install}) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  // The open of a database stores its folder in the settings.
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  util::system_folders().install_folder = install.string();
  util::util_state().user_name = "bench";
  bench_prompt() = std::make_shared<BenchPrompt>(prompt_echo());
  kestrine::prompt::install_prompt(bench_prompt());
  install_program_hooks();
  import::import_window_services().ask_data_units = [](int32_t & current, int32_t & vp) {
    current = 0;  // mA
  vp = 1;         // mV
  return true;
};
}  // namespace orvex::bench

std::vector<std::string> prompt_texts() {
  return bench_prompt() ? bench_prompt()->texts() : std::vector<std::string>{};
}

void queue_prompt_input(const std::string& text) {
  if (!bench_prompt()) throw std::runtime_error("no prompt is installed: reset the program first");
  bench_prompt()->queue_input(text);
}

int32_t create_survey(const std::filesystem::path& path) {
  close_survey();
  std::error_code ec;
  std::filesystem::remove(path, ec);
  kestrine::dao::reset_layer_state();
  db::SurveyDatabase& survey = db::survey_database();
  survey.database = kestrine::dao::Database::Create(path);
  survey.open = true;
  survey.path = path.string();
  int32_t status = 0;
  db::create_db_tables(0, survey, status);
  if (status != 0) throw std::runtime_error("the survey database was not made: " + path.string());
  // As "Create Database" does: the structure upgrade adds the columns the tables are not
  // made with, so a later open finds the structure current; with no reading yet there
  // are no plot points to recompute.
  dbmaint::update_database(survey.database, status);
  if (status != 0)
    throw std::runtime_error("the survey database was not upgraded: " + path.string());
  dbmaint::upgrade_state().plot_points_need_update = 0;
  list_tables(survey);
  make_ready(survey);
  survey_node() = add_survey_node(survey.database);
  return survey_node();
}

void open_survey(const std::filesystem::path& path) {
  close_survey();
  kestrine::dao::reset_layer_state();
  db::SurveyDatabase& survey = db::survey_database();
  // Held for writing for as long as it is open, as the program's open holds it.
  kestrine::dao::DatabaseLock writer = kestrine::dao::DatabaseLock::for_writing(path);
  survey.database = kestrine::dao::Database::Open(path);
  survey.database.Hold(std::move(writer));
  survey.open = true;
  survey.path = path.string();
  list_tables(survey);
  make_ready(survey);
  kestrine::dao::Recordset rs = survey.database.OpenRecordset(
      "SELECT MIN(ID) FROM [Survey Structure] WHERE Name = 'Survey' AND Owner = 1");
  survey_node() = rs.Fields(0).value().is_null() ? 0 : rs.Fields(0).value().as_long();
}

void close_survey() {
  if (db::survey_database().open) dbmaint::close_db();
  db::reset_survey_database();
}

int64_t survey_row_count(std::string_view table) {
  kestrine::dao::Recordset rs = db::survey_database().database.OpenRecordset(
      "SELECT COUNT(*) FROM [" + std::string(table) + "]");
  return rs.Fields(0).value().as_long();
}

int64_t survey_reading_count() { return survey_row_count("Readings Data Table"); }

int64_t import_files(const std::vector<std::filesystem::path>& files,
                     const ImportChoices& choices) {
  answer_node_choice();
  import::ImportOptions& o = import::import_options();
  o.import_file_names.clear();
  for (const std::filesystem::path& f : files) o.import_file_names.push_back(f.string());
  o.import_file_count = static_cast<int32_t>(files.size());
  import::import_state().import_file_type = -1;
  const std::size_t shown_before = prompt_texts().size();
  {
    // The window as the main window opens it with the files chosen, then Import.
    import::ImportWindow window;
    import::ImportWindowControls& c = import::import_window_state().controls;
    if (!choices.array_type.empty()) {
      pick(c.arraytype, choices.array_type);
      window.arraytype_clicked();
    }
    if (!choices.line_direction.empty()) {
      pick(c.line_direction, choices.line_direction);
      window.line_direction_clicked();
    }
    window.load();
    window.import_command(import::kCommandImport);
  }
  return readings_stored(shown_before, "Number of records imported", "the import");
}

int64_t import_res2dinv_file(const std::filesystem::path& file, const std::string& line) {
  answer_node_choice();
  import::ImportOptions& o = import::import_options();
  o.import_file_names = {file.string(), std::string()};
  o.import_file_count = 1;
  o.import_swap_tx_rx = 0;
  o.import_nothing_stored = -1;
  import::import_state().import_file_type = import::kFileTypeRes2dinv;
  const std::size_t shown_before = prompt_texts().size();
  {
    import::ImportWindow window;
    window.load();
    import::ImportWindowControls& c = import::import_window_state().controls;
    c.tx_line_number[0] = line;
    window.import_command(import::kCommandImport);
  }
  return readings_stored(shown_before, "Inversion import complete", "the Res2dinv import");
}

int64_t import_tem_file(const std::filesystem::path& file) {
  answer_node_choice();
  const std::size_t shown_before = prompt_texts().size();
  {
    // As the menu's "EM data" sets the import up before it shows the dialog.
    db::close_current_reading_dataset();
    import::import_state().import_file_type = -1;
    import::import_start_hook();
    import::import_options().import_nothing_stored = -1;
    mainwin::EmImportDialog dialog;
    dialog.load();
    dialog.set_folder(file.parent_path().string());
    const auto at = std::find(dialog.files.begin(), dialog.files.end(), file.filename().string());
    if (at == dialog.files.end())
      throw std::runtime_error("the EM import does not list " + file.string());
    dialog.choose_file(static_cast<int32_t>(at - dialog.files.begin()));
    // The loop as the crew laid it out: 400 m by 400 m, one turn, 25 Hz, no delay.
    dialog.loop = {"400", "400", "5500", "700", "1", "25", "0"};
    dialog.line_direction = 0;
    dialog.import_files(mainwin::EmImportDialog::kImportFile);
  }
  return readings_stored(shown_before, "Total number of data points imported", "the EM import");
}

// The CSEM line runs east-west: its stations are the X coordinates.
constexpr const char* kCsemLineDirection = "Station is X, Line is Y (EW line)";

const char* survey_kind_name(SurveyKind kind) {
  switch (kind) {
    case SurveyKind::Csem:
      return "csem";
    case SurveyKind::Tem:
      return "tem";
    case SurveyKind::Ip:
      break;
  }
  return "ip";
}

const std::filesystem::path& imported_survey(int32_t readings, Positions positions,
                                             SurveyKind kind) {
  static std::map<std::tuple<int32_t, Positions, SurveyKind>, std::filesystem::path> made;
  const auto key = std::tuple{readings, positions, kind};
  if (auto found = made.find(key); found != made.end()) return found->second;
  if (kind == SurveyKind::Csem && positions != Positions::Distinct)
    throw std::runtime_error("a CSEM survey has distinct positions only");
  // The IP surveys keep the names they have always had.
  const std::string kind_part =
      kind == SurveyKind::Ip ? std::string() : std::string(survey_kind_name(kind)) + "_";
  const std::filesystem::path path =
      run_folder() /
      ("survey_" + kind_part + std::to_string(readings) + "_" + positions_name(positions) + ".mdb");
  reset_bench_program();
  create_survey(path);
  const int64_t stored =
      kind == SurveyKind::Csem  ? import_files({csem_file(readings)}, {"CSEM", kCsemLineDirection})
      : kind == SurveyKind::Tem ? import_tem_file(tem_file(readings, positions))
                                : import_files({prosys_file(readings, positions)});
  close_survey();
  // A journal left beside the file would not follow it into a copy.
  kestrine::dao::Database::CheckpointFile(path);
  if (stored != readings)
    throw std::runtime_error("the survey of " + std::to_string(readings) + " readings holds " +
                             std::to_string(stored));
  return made.emplace(key, path).first->second;
}

void copy_of_imported_survey(int32_t readings, Positions positions,
                             const std::filesystem::path& target, SurveyKind kind) {
  const std::filesystem::path& source = imported_survey(readings, positions, kind);
  copy_survey_file(source, target);
}

}  // namespace orvex::bench
