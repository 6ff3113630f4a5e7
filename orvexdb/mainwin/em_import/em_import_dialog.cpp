#include "mainwin/em_import/em_import_dialog.h"

#include "db/readings/current_reading_dataset.h"
#include "db/survey_database.h"
#include "display/display_refresh.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/import_values.h"
#include "import/tem/tem_file_reader.h"
#include "import/tem/tem_import_state.h"
#include "import/window/import_window_services.h"
#include "mainwin/em_import/tem_decay_graph.h"
#include "mainwin/startup/startup_state.h"
#include "util/coordinate_system.h"
#include "util/numbers/entry_number.h"
#include "util/numbers/number_format.h"
#include "util/parsing/text_lines.h"
#include "util/runtime/event_pump.h"

#include "base/number_format.h"
#include "errors/error_report.h"
#include "paths/path_names.h"
#include "prompt/prompt.h"
#include "base/installed_slot.h"

#include <fnmatch.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace orvex::mainwin {

namespace {

constexpr const char* kLoadError = "An error occurred while loading the EM import form: ";
constexpr std::size_t kPreviewLines = 1024;
constexpr std::size_t kPreviewChars = 60000;

import::TemImportState& tem(){return import::tem_import_state();
}  // namespace

const util::CoordinateSystemRecord& program_projection() {
  return startup_state().program_coordinate_system;
}

// Runs one step of the load; a failure is shown and the next step follows.
template <class Step>
void load_step(Step step) {
  try {
    step();
  } catch (const std::exception& e) {
    kestrine::errors::show_error(kLoadError, e);
  }
}

// The reader's role of each profile-coordinate box, in the boxes' order.
constexpr std::array<import::TemRole, 13> kBoxRoles = {import::TemRole::line,
                                                       import::TemRole::station,
                                                       import::TemRole::easting,
                                                       import::TemRole::northing,
                                                       import::TemRole::altitude,
                                                       import::TemRole::topography,
                                                       import::TemRole::tx_current,
                                                       import::TemRole::roll,
                                                       import::TemRole::pitch,
                                                       import::TemRole::vertical_separation,
                                                       import::TemRole::along_separation,
                                                       import::TemRole::offline_separation,
                                                       import::TemRole::component};

bool counted(const import::TemReading& r, bool only_used) { return !only_used || r.use_flag == 1; }

}  // namespace orvex::mainwin

const std::array<const char*, 13>& EmImportDialog::role_captions() {
  static const std::array<const char*, 13> captions = {"Line number Column",
                                                       "Along Line Coordinate",
                                                       "Easting/Longitude",
                                                       "Northing/Latitude",
                                                       "Altitude",
                                                       "Topo",
                                                       "Tx current",
                                                       "Roll",
                                                       "Pitch",
                                                       "Vertical Tx-Rx dist",
                                                       "Horizontal Tx-Rx dist",
                                                       "Off-line Tx-Rx dist",
                                                       "Component Column"};
  return captions;
}

std::string em_line_label(double value, int32_t axis) {
  std::string text = util::format_pattern(std::fabs(value), "0.00");
  if (text.size() >= 3 && text.compare(text.size() - 3, 3, ".00") == 0)
    text.resize(text.size() - 3);
  if (axis == 2) return text + (value >= 0 ? "E" : "W");
  return text + (value >= 0 ? "N" : "S");
}

std::string EmImportDialog::chosen_path() const {
  if (file_index < 0 || file_index >= static_cast<int32_t>(files.size())) return {};
  return (std::filesystem::path(folder) / files[static_cast<std::size_t>(file_index)]).string();
}

void EmImportDialog::load() {
  load_step([&] { projection_page_visible = true; });
  load_step([&] {
    const import::TemHeader& h = tem().tem_header;
    loop.delay = util::format_pattern(h.delay, "0.000");
    loop.side_x = util::format_pattern(h.loop_side_x, "0.00");
    loop.side_y = util::format_pattern(h.loop_side_y, "0.00");
    loop.centre_x = util::format_pattern(h.loop_centre_x, "0.00");
    loop.centre_y = util::format_pattern(h.loop_centre_y, "0.00");
    const auto frequency = util::entry_number(h.frequency_text);
    loop.frequency = frequency ? util::format_pattern(*frequency, "0.00") : h.frequency_text;
    loop.turns = util::format_pattern(tem().tem_loop_turns, "0");
  });
  load_step([&] {
    if (tem().tem_geographic_coords == 1) {
      geographic = true;
    } else {
      tem().tem_geographic_coords = 0;
      geographic = false;
    }
  });
  load_step([&] {
    imported_total = 0;
    tem().tem_components.clear();
  });
}

void EmImportDialog::clear_preview() {
  file_text.clear();
  if (decay_graph) decay_graph->ClearAll();
  plan.clear();
  import_buttons_enabled = false;
}

void EmImportDialog::refresh_file_list() {
  files.clear();
  file_index = -1;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const std::string name = entry.path().filename().string();
    if (fnmatch(file_pattern.c_str(), name.c_str(), FNM_PERIOD | FNM_CASEFOLD) == 0)
      files.push_back(name);
  }
  std::sort(files.begin(), files.end());
}

void EmImportDialog::set_folder(const std::string& path) {
  folder = path;
  refresh_file_list();
  tem().tem_file_path.clear();
  clear_preview();
}

void EmImportDialog::set_extension(const std::string& text) {
  extension_text = text;
  file_pattern = text.rfind("*.", 0) == 0 ? text : "*." + text;
  refresh_file_list();
  tem().tem_file_path.clear();
  file_text.clear();
}

float EmImportDialog::checked_linear_cutoff() {
  auto value = util::entry_number(linear_text);
  if (!value) {
    linear_text = "1";
    value = 1;
  }
  return static_cast<float>(*value);
}

void EmImportDialog::draw_decay(int32_t reading) {
  const float cutoff = checked_linear_cutoff();
  if (decay_graph) draw_tem_decay(reading, reading, tem().tem_channel_count, cutoff, *decay_graph);
}

void EmImportDialog::choose_file(int32_t index) {
  clear_preview();
  file_index = index;
  const std::string path = chosen_path();
  if (path.empty()) return;
  import::TemImportState& s = tem();
  s.tem_file_path = path;

  {
    std::ifstream in(path, std::ios::binary);
    std::size_t lines = 0;
    while (in && in.peek() != std::char_traits<char>::eof() && lines < kPreviewLines &&
           file_text.size() < kPreviewChars) {
      file_text += util::read_text_line(in);
      file_text += "\r\n";
      ++lines;
    }
  }
  // The reader looks for the channel file in the current folder.
  std::error_code ec;
  std::filesystem::current_path(folder, ec);

  int32_t status = 0;
  import::open_tem_file(import::kTemCountingPass, status, program_projection());
  if (status < 0 || s.tem_channel_count < 1 || s.tem_reading_count < 1) return;
  import::open_tem_file(import::kTemFullRead, status, program_projection());
  if (status < 0) return;

  if (import::tem_role_column(import::TemRole::flags) > 0)
    for (import::TemReading& r : s.tem_readings)
      if (!r.flags.empty()) r.use_flag = r.flags.back() == '1' ? 0 : 1;

  calculate_location_range();

  slider_setting_up_ = true;
  slider_value = 1;
  slider_visible = s.tem_reading_count >= 2;
  if (slider_visible) slider_max = s.tem_reading_count;
  slider_setting_up_ = false;

  const import::TemHeader& h = s.tem_header;
  loop.side_x = util::format_pattern(h.loop_side_x, "0.00");
  loop.side_y = util::format_pattern(h.loop_side_y, "0.00");
  loop.centre_x = util::format_pattern(h.loop_centre_x, "0.00");
  loop.centre_y = util::format_pattern(h.loop_centre_y, "0.00");
  if (import::tem_role_column(import::TemRole::base_frequency) > 0 && !s.tem_readings.empty() &&
      s.tem_readings.back().base_frequency > 0)
    s.tem_header.frequency_text =
        kestrine::base::general_text(s.tem_readings.back().base_frequency, 15);
  loop.frequency = s.tem_header.frequency_text;
  loop.delay = util::format_pattern(h.delay, "0.000");

  display_locations();
  skip_this_reading = s.tem_readings.front().use_flag != 1;
  draw_decay(1);
  import_buttons_enabled = true;

  if (!s.tem_components.empty()) {
    component_items = s.tem_components;
    component_choice = -1;
    known_component_count = static_cast<int32_t>(component_items.size());
  }
}

void EmImportDialog::slider_changed(int32_t value) {
  if (slider_setting_up_) return;
  const import::TemImportState& s = tem();
  if (value < 1 || value > s.tem_reading_count) return;
  slider_value = value;
  display_locations();
  skip_this_reading = s.tem_readings[static_cast<std::size_t>(value - 1)].use_flag != 1;
  draw_decay(value);
}

void EmImportDialog::skip_reading_clicked(bool checked) {
  skip_this_reading = checked;
  import::TemImportState& s = tem();
  if (slider_value < 1 || slider_value > static_cast<int32_t>(s.tem_readings.size())) return;
  import::TemReading& r = s.tem_readings[static_cast<std::size_t>(slider_value - 1)];
  const int32_t wanted = checked ? 0 : 1;
  if (r.use_flag == wanted) return;
  r.use_flag = wanted;
  display_locations();
}

void EmImportDialog::skip_flagged_clicked(bool checked) {
  skip_flagged_readings = checked;
  calculate_location_range();
  display_locations();
}

void EmImportDialog::geographic_clicked(bool checked) {
  geographic = checked;
  tem().tem_geographic_coords = checked ? 1 : 0;
  choose_file(file_index);
}

void EmImportDialog::calculate_location_range() {
  range = {};
  const import::TemImportState& s = tem();
  if (s.tem_reading_count == 0) return;
  int32_t count = 0;
  double sum_e = 0, sum_n = 0, sum_t = 0;
  for (const import::TemReading& r : s.tem_readings) {
    if (!counted(r, skip_flagged_readings)) continue;
    if (count == 0) {
      range.min_easting = range.max_easting = r.easting;
      range.min_northing = range.max_northing = r.northing;
      sum_e = r.easting;
      sum_n = r.northing;
      sum_t = r.topography;
    } else {
      if (r.easting < range.min_easting)
        range.min_easting = r.easting;
      else if (r.easting > range.max_easting)
        range.max_easting = r.easting;
      if (r.northing < range.min_northing)
        range.min_northing = r.northing;
      else if (r.northing > range.max_northing)
        range.max_northing = r.northing;
      sum_e += r.easting;
      sum_n += r.northing;
      sum_t += r.topography;
    }
    ++count;
  }
  if (count > 1) {
    sum_e /= count;
    sum_n /= count;
    sum_t /= count;
  }
  range.mean_easting = sum_e;
  range.mean_northing = sum_n;
  range.mean_topography = sum_t;
  if (range.max_easting - range.min_easting < 5) {
    range.min_easting = range.mean_easting - 2.5;
    range.max_easting = range.mean_easting + 2.5;
  }
  if (range.max_northing - range.min_northing < 5) {
    range.min_northing = range.mean_northing - 2.5;
    range.max_northing = range.mean_northing + 2.5;
  }
  const double de = range.max_easting - range.min_easting;
  const double dn = range.max_northing - range.min_northing;
  const double w = picture_width, h = picture_height;
  if (dn / h >= de / w) {
    range.y_offset = 40;
    range.scale = (h - 80) / dn;
    range.x_offset = (w - de * range.scale) / 2;
  } else {
    range.x_offset = 40;
    range.scale = (w - 80) / de;
    range.y_offset = (h - dn * range.scale) / 2;
  }
}

void EmImportDialog::display_locations() {
  plan.clear();
  const auto at = [&](double e, double n, int32_t width, EmPlanPoint::Colour c) {
    plan.push_back({(e - range.min_easting) * range.scale + range.x_offset,
                    (range.max_northing - n) * range.scale + range.y_offset, width, c});
  };
  at(range.mean_easting, range.mean_northing, 5, EmPlanPoint::Colour::green);
  const import::TemImportState& s = tem();
  for (int32_t i = 1; i <= static_cast<int32_t>(s.tem_readings.size()); ++i) {
    const import::TemReading& r = s.tem_readings[static_cast<std::size_t>(i - 1)];
    const bool used = r.use_flag == 1;
    if (!used && skip_flagged_readings) continue;
    if (i == slider_value)
      at(r.easting, r.northing, 5, used ? EmPlanPoint::Colour::blue : EmPlanPoint::Colour::red);
    else
      at(r.easting, r.northing, 2, used ? EmPlanPoint::Colour::black : EmPlanPoint::Colour::red);
  }
}

void EmImportDialog::mouse_moved(double x, double y) {
  if (!(range.scale > 0)) return;
  const double e = (x - range.x_offset) / range.scale + range.min_easting;
  const double n = range.max_northing - (y - range.y_offset) / range.scale;
  status_panels = {"Location", util::format_pattern(e, "0.0"), util::format_pattern(n, "0.0")};
}

void EmImportDialog::apply_projection() {
  util::CoordinateSystemRecord& record = startup_state().program_coordinate_system;
  int32_t status = 0;
  util::check_coordinate_system(record, status);
  projection_page_visible = false;
}

void EmImportDialog::define_coordinates() {
  try {
    const import::TemImportState& s = tem();
    profile_columns.clear();
    // Entry p is the name of the column at position p.
    int32_t last = 0;
    for (const import::TemColumnEntry& c : s.tem_columns) last = std::max(last, c.position);
    profile_columns.assign(static_cast<std::size_t>(last), std::string());
    for (const import::TemColumnEntry& c : s.tem_columns)
      if (c.position >= 1) profile_columns[static_cast<std::size_t>(c.position - 1)] = c.name;
    for (std::size_t box = 0; box < profile_choice.size(); ++box) {
      int32_t& column = import::tem_role_column(kBoxRoles[box]);
      if (column > static_cast<int32_t>(profile_columns.size())) column = 0;
      profile_choice[box] = column - 1;
    }
    profile_page_visible = true;
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while setting up the profile coordinates: ", e);
  }
}

void EmImportDialog::coordinates_done() {
  profile_page_visible = false;
  import::TemImportState& s = tem();
  for (std::size_t box = 0; box < profile_choice.size(); ++box) {
    const int32_t chosen = profile_choice[box] < 0 ? 0 : profile_choice[box] + 1;
    int32_t& column = import::tem_role_column(kBoxRoles[box]);
    if (chosen != column) {
      column = chosen;
      s.remembered_columns[static_cast<std::size_t>(kBoxRoles[box])] = chosen;
    }
  }
}

void EmImportDialog::clear_coordinates() {
  tem().remembered_columns.fill(0);
  profile_page_visible = false;
}

void EmImportDialog::done() {
  const import::ImportWindowServices& services = import::import_window_services();
  if (services.set_main_caption)
    services.set_main_caption("IP DATABASE " +
                              kestrine::paths::file_name_of_path(db::survey_database().path));
  if (imported_total > 0) import::import_options().import_nothing_stored = 0;
  closed = true;
}

EmImportServices& em_import_services() {
  static EmImportServices services;
  return services;
}

void reset_em_import_services() { em_import_services() = {}; }

void menu_import_gilvane() {
  try {
    db::close_current_reading_dataset();
    import::import_state().import_file_type = -1;
    import::import_start_hook();
    import::import_options().import_nothing_stored = -1;
    EmImportDialog dialog;
    dialog.load();
    kestrine::base::installed(em_import_services().show_dialog, "The EM import dialog")(dialog);
    if (import::import_options().import_nothing_stored == 0) {
      int32_t status = 0;
      display::reset_database_display(status);
    }
  } catch (const std::exception& e) {
    kestrine::errors::show_error(kLoadError, e);
  }
}

}  // namespace orvex::mainwin
