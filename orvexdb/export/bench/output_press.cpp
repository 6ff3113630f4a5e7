#include "output_press.h"

#include "bench/support/bench_program.h"
#include "bench/support/stored_rows.h"

#include "commands/plot_point_upkeep.h"
#include "db/survey_database.h"
#include "export/output_writer_hooks.h"
#include "export/ubc3d/mesh/mesh_editor.h"
#include "export/window/output_data_command.h"
#include "export/window/output_window.h"
#include "util/dates/day_count.h"
#include "util/runtime/event_pump.h"

#include "dao/dao.h"
#include "desktop/desktop.h"
#include "progress_qt/qt_progress.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <map>
#include <system_error>
#include <tuple>

namespace orvex::bench {

namespace {

namespace fs = std::filesystem;
using output::OutputWindow;

// The window's survey tree without a widget: its nodes by key, none unticked.
class BenchOutputTree final : public output::OutputSurveyTree {
 public:
  void Clear() override { handles_.clear(); }
  int AddNode(int, int, const std::string& key, const std::string&) override {
    const int handle = static_cast<int>(handles_.size()) + 1;
    handles_.emplace(key, handle);
    return handle;
  }
  int GetKeyNode(const std::string& key) const override {
    const auto found = handles_.find(key);
    return found == handles_.end() ? 0 : found->second;
  }
  int NodeChildren(int) const override { return 0; }
  void setNodeChecked(int, bool) override {}
  void EnsureVisible(int) override {}
  int32_t NodeCount() const override { return static_cast<int32_t>(handles_.size()); }

 private:
  std::map<std::string, int> handles_;
};

std::vector<fs::path> files_under(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

// The save dialogs of a crew that takes the offered name in the offered folder.
class OfferedNameDialogs final : public kestrine::desktop::FileDialogs {
 public:
  std::optional<std::vector<std::string>> run(
      const kestrine::desktop::FileDialogRequest& request) override {
    if (!request.save || request.file_name.empty()) return std::nullopt;
    const fs::path name(request.file_name);
    if (name.is_absolute() || request.folder.empty()) return std::vector{name.string()};
    return std::vector{(fs::path(request.folder) / name).string()};
  }
};

// The main window's progress bar, shown offscreen as the window shows it: the press
// reports to it as it does in the program.
QProgressBar& main_window_progress_bar() {
  static QWidget* const window = [] {
    auto* w = new QWidget;
    w->resize(640, 40);
    auto* layout = new QVBoxLayout(w);
    layout->addWidget(new QProgressBar(w));
    w->show();
    QCoreApplication::processEvents();
    return w;
  }();
  return *window->findChild<QProgressBar*>();
}

// The program as it is before each press: reset_bench_program, the window's progress and
// event processing installed as the program's start-up installs them, and the mesh
// editor and the save dialogs answered as a crew that takes what they offer.
void reset_export_program() {
  reset_bench_program();
  kestrine::progress::install_progress(
      std::make_shared<kestrine::progress::QtProgress>(nullptr, &main_window_progress_bar()));
  util::install_event_pump([] { QCoreApplication::processEvents(); });
  // The settings a press saves (the UBC 2-D models, the mesh) would reach the next
  // press's window: each press starts from the settings of a program run anew, so that
  // what a case writes does not hang on the cases run before it.
  if (const char* settings = std::getenv("XDG_CONFIG_HOME"); settings && *settings) {
    std::error_code ec;
    fs::remove_all(settings, ec);
    fs::create_directories(settings);
  }
  kestrine::desktop::install_file_dialogs(std::make_shared<OfferedNameDialogs>());
  // Continue on the mesh as the editor sets it up.
  output::output_writer_hooks().show_mesh_editor = [] {
    output::MeshEditor editor;
    editor.done();
  };
}

}  // namespace

const fs::path& export_survey(int32_t readings, Positions positions, SurveyKind kind) {
  static std::map<std::tuple<int32_t, Positions, SurveyKind>, fs::path> made;
  const auto key = std::tuple{readings, positions, kind};
  if (auto found = made.find(key); found != made.end()) return found->second;
  const char* kept = std::getenv("KESTRINE_BENCH_SURVEYS");
  const fs::path folder = kept && *kept ? fs::path(kept) : run_folder();
  // The IP surveys keep the names kept folders already hold them under.
  const std::string kind_part =
      kind == SurveyKind::Ip ? std::string() : std::string(survey_kind_name(kind)) + "_";
  const fs::path path = folder / ("export_" + kind_part + std::to_string(readings) + "_" +
                                  positions_name(positions) + ".mdb");
  if (kept && *kept && fs::exists(path)) return made.emplace(key, path).first->second;
  fs::create_directories(folder);
  copy_of_imported_survey(readings, positions, path, kind);
  reset_export_program();
  open_survey(path);
  // The import's node is made without its use flags set, which would leave every reading
  // out of every export.
  db::survey_database().database.Execute(
      "UPDATE [Survey Structure] SET UseData = -1, UseRes = -1, UseIP = -1 WHERE Name = 'Survey'");
  if (commands::Update_plot_points() != 0)
    throw std::runtime_error("the plot points of " + path.string() + " were not all placed");
  close_survey();
  // The copies of each press take the file alone.
  kestrine::dao::Database::CheckpointFile(path);
  return made.emplace(key, path).first->second;
}

PressedOutput press_output_data(const OutputPress& press, const fs::path& survey,
                                const fs::path& folder) {
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder);
  const fs::path copy = run_folder() / "pressed.mdb";
  copy_survey_file(survey, copy);
  reset_export_program();
  open_survey(copy);

  OutputWindow window;
  BenchOutputTree tree;
  window.load(tree, nullptr);
  output::OutputWindowControls& c = window.controls;
  window.select(c.command.output_format, output::code_number(press.format));
  window.output_format_click();
  window.select(c.output_coordinates, 0);
  // The data type stays as the window chose it from the readings (frequency domain for
  // CSEM readings).
  window.select(c.array_type, 0);
  // The survey's first line is the first entry after "All Lines".
  window.select(c.line_number, press.all_lines ? 0 : 1);
  window.line_number_click();
  c.output_folder = folder.string();
  c.command.directory_name.clear();
  c.command.output_average = press.average ? 1 : 0;
  c.command.use_old_versions = press.old_routines ? 1 : 0;

  if (!press.typed_name.empty()) queue_prompt_input(press.typed_name);
  const std::size_t said_before = prompt_texts().size();
  PressedOutput out;
  out.time.first = util::now_date();
  const double cpu_start = cpu_seconds(), thread_cpu_start = thread_cpu_seconds();
  const auto start = std::chrono::steady_clock::now();
  output::output_data_command(window);
  out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  out.cpu_seconds = cpu_seconds() - cpu_start;
  out.thread_cpu_seconds = thread_cpu_seconds() - thread_cpu_start;
  out.time.last = util::now_date();
  const std::vector<std::string> said = prompt_texts();
  out.said.assign(said.begin() + static_cast<std::ptrdiff_t>(said_before), said.end());
  out.files = files_under(folder);
  out.survey = copy;
  close_survey();
  return out;
}

}  // namespace orvex::bench
