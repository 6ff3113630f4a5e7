#include "mainwin/dialogs/point_transform_dialog.h"

#include "debuglog/ignore_failure.h"
#include "errors/error_report.h"
#include "geometry/geometry_state.h"
#include "geometry/transforms/transform_files.h"
#include "paths/path_names.h"
#include "prompt/prompt.h"
#include "settings/application_keys.h"
#include "settings/settings_choice.h"
#include "settings/settings_store.h"
#include "util/numbers/locale_numbers.h"
#include "util/numbers/number_format.h"
#include "util/numbers/print_numbers.h"
#include "util/parsing/text_tokens.h"
#include "view/control_event_guard.h"
#include "view/view_state.h"

#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace orvex::mainwin {

namespace {

namespace prompt = kestrine::prompt;
using B = TransformBox;

constexpr const char* kNoValue = "<no value>";
constexpr const char* kFolderSetting = "DefinePointTransformCWD";
constexpr const char* kSizeSetting = "DefinePointTransformFormSize";
// Points of a pair closer than this cannot define the transform in this window.
constexpr double kDistinctPoints = 0.1;

std::string read_setting(const char* name) {
  return kestrine::settings::GetSetting(kestrine::settings::settings_choice().settings_use_vba,
                                        kestrine::settings::company_application, "Qel2024", name,
                                        kNoValue);
}

void save_setting(const char* name, const std::string& value) {
  int32_t status = 0;
  (void)kestrine::settings::SaveSetting(kestrine::settings::settings_choice().settings_use_vba,
                                        kestrine::settings::company_application, "Qel2024", name,
                                        value, status);
}

bool has_value(const std::string& text) { return text != kNoValue && !text.empty(); }

std::string current_folder() {
  std::error_code ec;
  const auto folder = std::filesystem::current_path(ec);
  return ec ? std::string() : folder.string();
}

bool refuse(const char* message) {
  prompt::message_box(message);
  return false;
}

}  // namespace

PointTransformDialog::PointTransformDialog() {
  auto& g = geometry::geometry_state();
  g.transform_dialog_cancelled = -1;
  opening_folder_ = current_folder();

  std::string folder = read_setting(kFolderSetting);
  if (has_value(folder)) {
    const bool blank = folder.find_first_not_of(' ') == std::string::npos;
    if (!blank) {
      if (folder.back() != '/' && folder.back() != '\\') folder += '/';
      kestrine::paths::change_to_folder(folder);
    }
    remembered_folder_ = folder;
  }

  TwipsSize stored;
  std::string size = read_setting(kSizeSetting);
  if (has_value(size)) {
    const std::string width = util::next_token(size);
    const std::string height = util::next_token(size);
    if (util::is_numeric(width)) stored.width = util::leading_number(width);
    if (util::is_numeric(height)) stored.height = util::leading_number(height);
  }
  const TwipsSize min = point_transform_min_size;
  if (stored.width > min.width && stored.height > min.height)
    opening_size_ = stored;
  else if (stored.width < min.width || stored.height < min.height)
    opening_size_ = min;

  initialise_point_transform(g.dialog_transform);
  working_ = g.dialog_transform;
  load_transform_parameters();
}

bool PointTransformDialog::resizes_controls(TwipsSize size) {
  return size.width > point_transform_min_size.width &&
         size.height > point_transform_min_size.height;
}

void PointTransformDialog::show_number(TransformBox b, double value, const char* pattern) {
  box(b) = util::format_pattern(value, pattern);
}

double PointTransformDialog::number(TransformBox b) const { return util::leading_number(box(b)); }

void PointTransformDialog::load_transform_parameters() {
  view::ControlEventGuardScope guard;
  int32_t& tab = geometry::geometry_state().transform_dialog_tab;
  if (tab == 1) {
    set_page(1);
  } else {
    set_page(0);
    tab = 0;
  }
  const geometry::PointTransform& t = working_;
  if (tab == 0) {
    show_number(B::rotation, t.rotation, "0.000000");
    show_number(B::x_scale, t.x_scale, "0.00000000");
    show_number(B::y_scale, t.y_scale, "0.00000000");
    show_number(B::x_origin, t.origin_x, "0.0000");
    show_number(B::y_origin, t.origin_y, "0.0000");
    show_number(B::x_offset, t.new_origin_x, "0.0000");
    show_number(B::y_offset, t.new_origin_y, "0.0000");
    show_number(B::elevation_shift_0, t.elevation_shift, "0.0000");
    show_number(B::elevation_scale_0, t.elevation_scale, "0.00000000");
  } else {
    show_number(B::original_x1, t.origin_x, "0.0000");
    show_number(B::original_y1, t.origin_y, "0.0000");
    show_number(B::new_x1, t.new_origin_x, "0.0000");
    show_number(B::new_y1, t.new_origin_y, "0.0000");
    show_number(B::original_x2, t.second_x, "0.0000");
    show_number(B::original_y2, t.second_y, "0.0000");
    show_number(B::new_x2, t.second_new_x, "0.0000");
    show_number(B::new_y2, t.second_new_y, "0.0000");
    show_number(B::elevation_shift_1, t.elevation_shift, "0.0000");
    show_number(B::elevation_scale_1, t.elevation_scale, "0.00000000");
  }
}

bool PointTransformDialog::unload_page_0() {
  struct Check {
    TransformBox b;
    const char* not_numeric;
    const char* zero = nullptr;  // the message when the magnitude is below 0.0001
  };
  static const Check checks[] = {
      {B::rotation, "Rotation angle must be numeric"},
      {B::x_origin, "Grid x origin must be numeric"},
      {B::y_origin, "Grid y origin must be numeric"},
      {B::x_offset, "New x origin must be numeric"},
      {B::y_offset, "New y origin must be numeric"},
      {B::x_scale, "Scale for current x axis must be numeric",
       "Scale for current x axis must be non-zero"},
      {B::y_scale, "Scale for current y axis must be numeric",
       "Scale for current y axis must be non-zero"},
      {B::elevation_shift_0, "Elevation shift must be numeric"},
      {B::elevation_scale_0, "Elevation scale must be numeric", "Elevation scale must be non-zero"},
  };
  for (const Check& c : checks) {
    if (!util::is_numeric(box(c.b))) return refuse(c.not_numeric);
    if (c.zero && std::fabs(number(c.b)) < 0.0001) return refuse(c.zero);
  }
  geometry::PointTransform& t = working_;
  t.rotation = number(B::rotation);
  t.x_scale = number(B::x_scale);
  t.y_scale = number(B::y_scale);
  t.origin_x = number(B::x_origin);
  t.new_origin_x = number(B::x_offset);
  t.origin_y = number(B::y_origin);
  t.new_origin_y = number(B::y_offset);
  t.elevation_shift = number(B::elevation_shift_0);
  t.elevation_scale = number(B::elevation_scale_0);
  // The two-point view must show the pair these parameters give.
  if (t.second_point_set == 0) {
    t.second_x = t.origin_x + 100;
    t.second_y = t.origin_y;
    t.second_point_set = -1;
  }
  const double dx = (t.second_x - t.origin_x) * t.x_scale;
  const double dy = (t.second_y - t.origin_y) * t.y_scale;
  const double c = std::cos(t.rotation / 57.29577951);
  const double s = std::sin(t.rotation / 57.29577951);
  t.second_new_x = dx * c + t.new_origin_x + dy * s;
  t.second_new_y = t.new_origin_y - dx * s + dy * c;
  return true;
}

bool PointTransformDialog::unload_page_1() {
  static const std::pair<TransformBox, const char*> checks[] = {
      {B::original_x1, "Original X1 must be numeric"},
      {B::original_y1, "Original Y1 must be numeric"},
      {B::new_x1, "New X1 must be numeric"},
      {B::new_y1, "New Y1 must be numeric"},
      {B::original_x2, "Original X2 must be numeric"},
      {B::original_y2, "Original Y2 must be numeric"},
      {B::new_x2, "New X2 must be numeric"},
      {B::new_y2, "New Y2 must be numeric"},
      {B::elevation_shift_1, "Elevation shift must be numeric"},
      {B::elevation_scale_1, "Elevation scale must be numeric"},
  };
  for (const auto& [b, message] : checks)
    if (!util::is_numeric(box(b))) return refuse(message);
  const double x1 = number(B::original_x1), y1 = number(B::original_y1);
  const double nx1 = number(B::new_x1), ny1 = number(B::new_y1);
  const double x2 = number(B::original_x2), y2 = number(B::original_y2);
  const double nx2 = number(B::new_x2), ny2 = number(B::new_y2);
  if (std::hypot(x2 - x1, y2 - y1) < kDistinctPoints)
    return refuse("First and second original points must be distinct");
  if (std::hypot(nx2 - nx1, ny2 - ny1) < kDistinctPoints)
    return refuse("First and second new points must be distinct");
  int32_t status = 0;
  calculate_transform_from_points(x1, y1, nx1, ny1, x2, y2, nx2, ny2, number(B::elevation_shift_1),
                                  number(B::elevation_scale_1), working_, status);
  if (status != 0)
    return refuse("The specified points cannot be used to define a meaningful transform");
  return true;
}

void PointTransformDialog::unload_transform_parameters(int32_t& status) {
  status = -1;
  try {
    const bool stored =
        geometry::geometry_state().transform_dialog_tab == 1 ? unload_page_1() : unload_page_0();
    if (stored) status = 0;
  } catch (const std::exception& error) {
    kestrine::errors::show_error("An error orrurred while calculating the transform: ", error);
    status = -1;
  }
}

void PointTransformDialog::set_page(int32_t page) {
  const int32_t previous = selected_page_;
  if (page == previous) return;
  selected_page_ = page;
  page_changed(previous);
}

void PointTransformDialog::select_page(int32_t page) { set_page(page == 1 ? 1 : 0); }

void PointTransformDialog::page_changed(int32_t previous) {
  bool& guard = view::view_state().control_event_guard;
  if (!guard) {
    int32_t status = 0;
    unload_transform_parameters(status);
    if (status != 0) {
      view::ControlEventGuardScope hold;
      selected_page_ = previous;
      return;
    }
  }
  geometry::geometry_state().transform_dialog_tab = selected_page_;
  if (!guard) load_transform_parameters();
}

bool PointTransformDialog::done() {
  int32_t status = 0;
  unload_transform_parameters(status);
  if (status < 0) return false;
  auto& g = geometry::geometry_state();
  g.dialog_transform = working_;
  g.transform_dialog_cancelled = 0;
  return true;
}

void PointTransformDialog::cancel() { geometry::geometry_state().transform_dialog_cancelled = -1; }

void PointTransformDialog::invert() {
  int32_t status = 0;
  unload_transform_parameters(status);
  if (status < 0) return;
  invert_point_transform(geometry::geometry_state().transform_dialog_tab, working_);
  load_transform_parameters();
}

void PointTransformDialog::reset() {
  reset_point_transform(working_);
  load_transform_parameters();
}

void PointTransformDialog::load_file() {
  std::string path;
  int32_t status = 0;
  load_transform_file(working_, path, status);
  if (status != 0) return;
  load_transform_parameters();
  remembered_folder_ = kestrine::paths::folder_of_path(path);
}

void PointTransformDialog::save_file() {
  int32_t status = 0;
  unload_transform_parameters(status);
  if (status < 0) return;
  std::string path;
  std::string why;
  save_transform_file(working_, path, status, &why);
  // A cancelled choice leaves the path as the pattern; a written or failed file was chosen.
  if (path == "*.crd") return;
  remembered_folder_ = kestrine::paths::folder_of_path(path);
  if (status != 0)
    kestrine::prompt::message_box("The transformation could not be saved to " + path + ": " + why,
                                  {}, kestrine::prompt::Buttons::Ok,
                                  kestrine::prompt::Icon::Exclamation);
}

void PointTransformDialog::close(TwipsSize size) {
  if (closed_) return;
  closed_ = true;
  kestrine::debuglog::ignore_failure("closing goes on: the settings are a convenience", [&] {
    save_setting(kSizeSetting, util::general_number_text(size.width) + ";" +
                                   util::general_number_text(size.height));
    if (!remembered_folder_.empty() && geometry::geometry_state().transform_dialog_cancelled == 0)
      save_setting(kFolderSetting, remembered_folder_);
    if (!opening_folder_.empty()) kestrine::paths::change_to_folder(opening_folder_);
  });
}

}  // namespace orvex::mainwin
