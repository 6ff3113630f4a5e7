#include "eminv/output_window/em_output_window.h"

#include "db/survey_database.h"
#include "eminv/em_inversion_state.h"
#include "util/numbers/entry_number.h"
#include "util/numbers/number_format.h"
#include "util/numbers/print_zones.h"
#include "util/runtime/file_dialogs.h"
#include "view/view_state.h"

#include "base/paths.h"
#include "base/replace_file.h"
#include "debuglog/ignore_failure.h"
#include "prompt/prompt.h"

#include <filesystem>
#include <optional>

namespace orvex::eminv {

namespace {

void say(const std::string& text) { kestrine::prompt::message_box(text); }

// The dialogs may move the current folder; it is put back afterwards.
class KeepCurrentFolder {
 public:
  KeepCurrentFolder() {
    kestrine::debuglog::ignore_failure("a folder that cannot be read is not put back",
                                       [&] { folder_ = std::filesystem::current_path(); });
  }
  ~KeepCurrentFolder() {
    if (folder_.empty()) return;
    kestrine::debuglog::ignore_failure("the folder may have gone meanwhile",
                                       [&] { std::filesystem::current_path(folder_); });
  }

 private:
  std::filesystem::path folder_;
};

std::string file_name_of(const std::string& path) {
  return std::string(kestrine::base::file_name_part(path));
}

// A number as the user typed it, or nothing.
std::optional<float> typed(const std::string& text) {
  const auto v = util::entry_number(text);
  if (!v) return std::nullopt;
  return static_cast<float>(*v);
}

std::string flag(bool on) { return util::PrintZoneLine().whole(on ? 1 : 0).str(); }

}  // namespace

std::string em_output_definitions_text(const EmOutputControls& c) {
  const std::string end = "\r\n";
  std::string t = std::string(emlayer_output_header) + end + end;
  t += c.z_cell + end;
  t += util::PrintZoneLine().text(c.max_depth).text(c.max_basement).text(c.max_error).str() + end;
  t += util::PrintZoneLine().whole(c.depth_method).str() + end;
  t += c.x_cell + end;
  for (bool f : {c.uniform_samples, c.minc_grids, c.nn_grids, c.baseline_grids, c.station_grids,
                 c.resistivity_grids, c.log_resistivity_grids})
    t += flag(f) + end;
  t += util::PrintZoneLine()
           .whole(c.conductivity_grids ? 1 : 0)
           .whole(c.ms_conductivity ? 1 : 0)
           .str() +
       end;
  t += flag(c.square_cells) + end;
  return t;
}

bool EmOutputWindow::load() {
  EMOutputDefinitions& d = em_inversion_state().output_definitions;
  d.LineName = view::view_state().selected_tx_lines[0];
  // The label comes from imported data: it must stay one name in the database's folder.
  const auto name = kestrine::base::file_name_from_label(d.LineName);
  if (!name) {
    d.OutputFile.clear();
    controls.output_file_name.clear();
    display_output_values();
    say("There is no line selected to output");
    return false;
  }
  const std::filesystem::path folder =
      std::filesystem::path(db::survey_database().path).parent_path();
  d.OutputFile = (folder / (*name + ".xyz")).string();
  controls.output_file_name = *name + ".xyz";
  display_output_values();
  return true;
}

void EmOutputWindow::display_output_values() {
  const EMOutputDefinitions& d = em_inversion_state().output_definitions;
  controls.z_cell = util::format_pattern(d.ZCellSize, "0.0");
  controls.max_depth = util::format_pattern(d.MaxDepth, "0.0");
  controls.max_basement = util::format_pattern(d.MaxBasementThickness, "0.0");
  controls.max_error = util::format_pattern(d.MaxError, "0.00");
  controls.depth_method = d.DrapedFromDTM ? 1 : 0;
  controls.x_cell = util::format_pattern(d.XCellSize, "0.0");
  controls.uniform_samples = d.UniformSamples == 1;
  controls.minc_grids = d.MinCurvatureGrids;
  controls.nn_grids = d.NNGrids;
  controls.baseline_grids = d.CoordinateGrids;
  controls.station_grids = d.StationGrids;
  controls.resistivity_grids = d.ResistivityGrids;
  controls.log_resistivity_grids = d.LogResistivityGrids;
  controls.conductivity_grids = d.Conductivity[0];
  controls.ms_conductivity = d.Conductivity[1];
  controls.square_cells = d.SquareCells;
}

void EmOutputWindow::check_output_definitions(int32_t& status) {
  EMOutputDefinitions& d = em_inversion_state().output_definitions;
  const EmOutputControls& c = controls;
  status = -1;
  d.UniformSamples = c.uniform_samples ? 1 : 0;
  const auto dz = typed(c.z_cell);
  if (!dz || !(*dz > 0)) return say("The z cell size is invalid");
  const auto depth = typed(c.max_depth);
  if (!depth || !(*depth > 0)) return say("The maximum depth is invalid");
  d.ZCellSize = *dz;
  d.MaxDepth = *depth;
  const auto basement = typed(c.max_basement);
  if (!basement) return say("The maximum basement thickness has not been defined");
  if (*basement < 0) return say("The maximum basement thickness is not valid");
  d.MaxBasementThickness = *basement;
  const auto error = typed(c.max_error);
  if (!error) return say("The maximum error threshold has not been defined");
  if (*error < 0) return say("The maximum error threshold is not valid");
  d.MaxError = *error;
  d.DrapedFromDTM = c.depth_method == 1;
  d.MakeGrids = d.NNGrids = d.MinCurvatureGrids = d.CoordinateGrids = d.StationGrids = false;
  d.ResistivityGrids = d.LogResistivityGrids = d.SquareCells = false;
  d.Conductivity = {false, false};
  if (!c.minc_grids && !c.nn_grids) {
    status = 0;
    return;
  }
  const auto dx = typed(c.x_cell);
  if (!dx || !(*dx > 0)) return say("The X cell size is invalid");
  d.XCellSize = *dx;
  if (!c.baseline_grids && !c.station_grids)
    return say("You have not specified which coordinates should be used for gridding");
  if (!c.resistivity_grids && !c.log_resistivity_grids && !c.conductivity_grids)
    return say("You have not specified which values should be used for gridding");
  d.MinCurvatureGrids = c.minc_grids;
  d.NNGrids = c.nn_grids;
  d.MakeGrids = true;
  d.CoordinateGrids = c.baseline_grids;
  d.StationGrids = c.station_grids;
  d.ResistivityGrids = c.resistivity_grids;
  d.LogResistivityGrids = c.log_resistivity_grids;
  d.Conductivity = {c.conductivity_grids, c.ms_conductivity};
  d.SquareCells = c.square_cells;
  status = 0;
}

void EmOutputWindow::choose_output_file() {
  KeepCurrentFolder keep;
  EMOutputDefinitions& d = em_inversion_state().output_definitions;
  std::string path = d.OutputFile;
  int32_t status = 1;
  util::show_save_file_dialog(path, "xyz", "Output model Files (*.xyz)|*.xyz|All files (*.*)|*.*",
                              "Specify output model file", status);
  if (status < 0) return;
  d.OutputFile = path;
  controls.output_file_name = file_name_of(path);
}

bool EmOutputWindow::output_data(EmOutputProgress* progress) {
  int32_t status = -1;
  check_output_definitions(status);
  if (status != 0) return false;
  return output_emlayer_inversion(progress);
}

void EmOutputWindow::save_definitions() {
  int32_t status = -1;
  check_output_definitions(status);
  if (status == -1) return;
  KeepCurrentFolder keep;
  std::string path;
  int32_t chosen = 1;
  util::show_save_file_dialog(path, "elo",
                              "EMLayer Output definition Files (*.elo)|*.elo|All files (*.*)|*.*",
                              "Select the EMLayer Output definition file to create", chosen);
  if (chosen < 0) return;
  if (kestrine::base::extension_with_dot(path).empty()) path += ".elo";
  if (std::filesystem::exists(path) &&
      !kestrine::prompt::ask_yes_no("That file already, exists, overwrite?"))
    return;
  // The older file stays as it was unless the new one is written whole.
  if (!kestrine::base::replace_file_contents(path, em_output_definitions_text(controls)))
    return say("The output definitions could not be written to " + path);
  say("The output definitions have been saved");
}

void EmOutputWindow::read_definitions() {
  KeepCurrentFolder keep;
  std::string path;
  int32_t chosen = 1;
  util::show_open_file_dialog(path, "Output Definition Files|*.elo;*.elo|All files (*.*)|*.*",
                              "Select the EMLayer Output definition file to read", 0, chosen);
  if (chosen < 0) return;
  if (!std::filesystem::exists(path)) return say("That file does not exist");
  int32_t status = -1;
  read_emlayer_output_definitions(path, status);
  if (status != 0) return;
  display_output_values();
  say("The output defintions have been read");
}

}  // namespace orvex::eminv
