#include "export/window/inversion_option_checks.h"

#include "base/number_format.h"
#include "base/numbers.h"
#include "base/text.h"
#include "db/readings/survey_types.h"
#include "export/output_writer_hooks.h"
#include "export/window/output_entries.h"
#include "paths/path_names.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::output {

namespace {

// The parts of a list typed with "," between them; "4,,2" has an empty second part.
std::vector<std::string> comma_parts(std::string_view text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    parts.emplace_back(text.substr(start, comma - start));
    if (comma == std::string_view::npos) return parts;
    start = comma + 1;
  }
}

// A model value of the 2-D boxes: a positive number, "NULL" (any case) for -1, and
// anything else keeps the starting value without a word, as the window always did.
float model_value(std::string_view text, float start) {
  if (const std::optional<double> v = entry_value(text); v && *v > 0) return static_cast<float>(*v);
  if (kestrine::base::ascii_upper(kestrine::base::trim_blanks(text)) == "NULL") return -1;
  return start;
}

std::string model_pair(float first, float second) {
  return kestrine::base::fixed_text(first, 4) + "|" + kestrine::base::fixed_text(second, 4);
}

// A box that may be left empty (it then gives `empty_value`) but must otherwise hold a
// number; none after the refusal.
std::optional<double> optional_entry(std::string_view text, double empty_value,
                                     std::string_view refusal) {
  if (entry_empty(text)) return empty_value;
  const std::optional<double> v = entry_value(text);
  if (!v) refuse(refusal);
  return v;
}

// The X and Y boxes of one Res3dinv value, either of which may be left empty: both
// are checked for a number first, then both for a negative value (after `whole` where
// the value is a count).
struct AxisTexts {
  std::string_view x_not_number, y_not_number, x_negative, y_negative;
};
std::optional<std::array<double, 2>> axis_pair(std::string_view x, std::string_view y,
                                               double empty_value, const AxisTexts& texts,
                                               bool whole = false) {
  const std::optional<double> vx = optional_entry(x, empty_value, texts.x_not_number);
  if (!vx) return std::nullopt;
  const std::optional<double> vy = optional_entry(y, empty_value, texts.y_not_number);
  if (!vy) return std::nullopt;
  std::array<double, 2> values{*vx, *vy};
  if (whole)
    for (double& v : values) v = kestrine::base::round_half_even_to_int32(v);
  if (values[0] < 0) {
    refuse(texts.x_negative);
    return std::nullopt;
  }
  if (values[1] < 0) {
    refuse(texts.y_negative);
    return std::nullopt;
  }
  return values;
}

// A box that must hold a positive number.
std::optional<double> positive_entry(std::string_view text, std::string_view missing,
                                     std::string_view not_positive) {
  const std::optional<double> v = entry_value(text);
  if (!v) {
    refuse(missing);
    return std::nullopt;
  }
  if (*v <= 0) {
    refuse(not_positive);
    return std::nullopt;
  }
  return v;
}

}  // namespace

bool ip_written(const OutputWindowControls& controls) { return controls.output_data.index != 1; }

std::optional<std::pair<float, float>> checked_mx_interval(const OutputWindowControls& controls) {
  const std::optional<double> mx_start = entry_value(controls.mx_start);
  if (!mx_start) return refuse("You have not specified an Mx start time"), std::nullopt;
  const std::optional<double> mx_end = entry_value(controls.mx_end);
  if (!mx_end) return refuse("You have not specified an Mx end time"), std::nullopt;
  const auto start = static_cast<float>(*mx_start), end = static_cast<float>(*mx_end);
  if (end < 0 || start > end) return refuse("The Mx times are not valid"), std::nullopt;
  return std::pair{start, end};
}

bool check_res2dinv_options(const OutputWindow& window, int32_t array_code,
                            OutputOptions& options) {
  const OutputCommandControls& c = window.controls.command;
  if (array_code == db::SurveyType::Tem)
    return refuse("TEM data is not valid for res2dinv data export");
  const std::optional<double> split = entry_value(c.cell_split);
  if (!split) return refuse("You have not specified the dipole cell split value");
  if (*split < 1) return refuse("The specified the dipole cell split value is not valid");
  if (*split != std::floor(*split)) return refuse("The dipole cell split value must be an integer");
  if (window.controls.line_number.index == 0 && c.create_res2d_batch_file == 1) {
    options.res2d_batch = -1;
    if (options.res2d_parameter_file.empty())
      return refuse("No inversion parameter file has been specified");
    if (kestrine::paths::file_exists(options.res2d_parameter_file).empty())
      return refuse("The specified inversion parameter file does not exist");
  } else {
    options.res2d_batch = 0;
  }
  return true;
}

bool check_ubc2d_mesh_options(const OutputWindow& window, const OutputWriter& writer,
                              OutputOptions& options, PressKept& kept) {
  const OutputWindowControls& c = window.controls;
  InversionMeshBoxes& state = kept.mesh_boxes;

  state.cells_per_dipole = -99999;
  if (!entry_empty(c.command.num_cells)) {
    const std::optional<double> cells =
        positive_entry(c.command.num_cells, "The cells per dipole is invalid",
                       "The cells per dipole must be positive");
    if (!cells) return false;
    state.cells_per_dipole = kestrine::base::round_half_even_to_int32(*cells);
  }

  std::array<double, 3> mesh{};
  for (size_t i = 0; i < mesh.size(); ++i) {
    const std::optional<double> v = entry_value(c.depth_mesh[i]);
    if (!v || *v <= 0) return refuse("The z mesh definitions are invalid");
    mesh[i] = *v;
  }
  state.depth_mesh_divisor = static_cast<float>(mesh[0]);
  state.depth_mesh_layers = kestrine::base::round_half_even_to_int32(mesh[1]);
  state.depth_mesh_multiplier = static_cast<float>(mesh[2]);
  if (state.depth_mesh_multiplier < 1) return refuse("The z mesh multiplier definition is invalid");
  kept.settings.emplace_back("DepthMesh",
                             c.depth_mesh[0] + "|" + c.depth_mesh[1] + "|" + c.depth_mesh[2]);

  // A bad padding list is reported by the helper and does not stop the press; only a
  // list that passes is kept as the setting.
  const auto& decode = window.helpers().decode_padding;
  if (decode(c.depth_padding, state.depth_padding_count, state.depth_padding))
    kept.settings.emplace_back("ZPadding", c.depth_padding);
  if (decode(c.lateral_padding, state.lateral_padding_count, state.lateral_padding))
    kept.settings.emplace_back("XPadding", c.lateral_padding);

  PressUbc2dModels& models = kept.ubc2d_models.emplace();
  models.res_initial = model_value(c.res_ini, 100);
  models.res_reference = model_value(c.res_ref, 100);
  models.chg_initial = model_value(c.chg_ini, 1);
  models.chg_reference = model_value(c.chg_ref, 1);
  kept.settings.emplace_back("ResModels", model_pair(models.res_initial, models.res_reference));
  kept.settings.emplace_back("IPModels", model_pair(models.chg_initial, models.chg_reference));

  if (writer.code == OutputFormatCode::UbcIp2d) {
    options.ubc2d_version = c.ubc2d_version.index < 0 ? 1 : c.ubc2d_version.index;
    kept.settings.emplace_back("Version", std::to_string(options.ubc2d_version));
  }
  return true;
}

bool check_lateral_weighting(const OutputWindow& window, PressKept& kept) {
  const OutputWindowControls& c = window.controls;
  InversionMeshBoxes& state = kept.mesh_boxes;
  state.res_weight_count = 0;
  state.chg_weight_count = 0;
  if (c.ubc_weighting != 1) return true;

  struct Box {
    const std::string& text;
    int32_t& count;
    std::vector<std::string>& weights;
    std::string_view refusal;
  };
  const std::array<Box, 2> boxes{{
      {c.weighting[0], state.res_weight_count, state.res_weights,
       "The res weighting definitions are not valid for weight "},
      {c.weighting[1], state.chg_weight_count, state.chg_weights,
       "The chg weighting definitions are not valid for weight "},
  }};
  for (const Box& box : boxes) {
    if (entry_empty(box.text)) return refuse("No weighting definitions have been supplied");
    box.weights = comma_parts(kestrine::base::trim_blanks(box.text));
    box.count = static_cast<int32_t>(box.weights.size());
    for (size_t k = 0; k < box.weights.size(); ++k) {
      const std::optional<double> v = entry_value(box.weights[k]);
      if (!v || *v <= 0) return refuse(std::string(box.refusal) + std::to_string(k + 1));
    }
  }
  kept.settings.emplace_back(
      "Weighting", std::to_string(c.ubc_weighting) + "|" + c.weighting[0] + "|" + c.weighting[1]);
  return true;
}

bool check_mesh_rounding(const OutputWindow& window, const OutputWriter& writer,
                         OutputOptions& options) {
  const OutputCommandControls& c = window.controls.command;
  const std::optional<double> x =
      positive_entry(c.coordinate_rounding_x, "You have not specified a X coordinate rounding",
                     "The X coordinate rounding must be positive");
  if (!x) return false;
  options.x_rounding = static_cast<float>(*x);
  const std::optional<double> y =
      positive_entry(c.coordinate_rounding_y, "You have not specified a Y coordinate rounding",
                     "The Y coordinate rounding must be positive");
  if (!y) return false;
  options.y_rounding = static_cast<float>(*y);
  if (writer.reads(OutputOption::Res3dinvParameters)) {
    options.elevation_rounding = 0.1f;
  } else {
    const std::optional<double> z =
        positive_entry(c.elevation_rounding, "You have not specified an elevation rounding",
                       "The elevation rounding must be positive");
    if (!z) return false;
    options.elevation_rounding = static_cast<float>(*z);
  }
  options.move_electrodes = c.move_electrodes.index < 0 ? 0 : c.move_electrodes.index;
  return true;
}

bool check_res3dinv_options(const OutputWindow& window, OutputOptions& options) {
  const OutputCommandControls& c = window.controls.command;

  const auto padding =
      axis_pair(c.res3d_padding_x, c.res3d_padding_y, 0,
                {"You have not specified a valid X padding value",
                 "You have not specified a valid Y padding value",
                 "The X padding value is not valid", "The Y padding value is not valid"});
  if (!padding) return false;
  options.res3d_x_padding = static_cast<float>((*padding)[0]);
  options.res3d_y_padding = static_cast<float>((*padding)[1]);

  const auto cells =
      axis_pair(c.num_pad_x, c.num_pad_y, 1,
                {"You have not specified a valid number of X padding cells",
                 "You have not specified a valid number of Y padding cells",
                 "The X padding value is not valid", "The Y padding value is not valid"},
                true);
  if (!cells) return false;
  options.res3d_x_padding_cells = static_cast<int32_t>((*cells)[0]);
  options.res3d_y_padding_cells = static_cast<int32_t>((*cells)[1]);

  if (c.res3d_point_electrodes == 1 || c.res3d_trapezoidal_mesh == 1) {
    const std::optional<double> rounding = optional_entry(
        c.res3d_electrode_rounding, 0, "You have not specified a valid electrode rounding value");
    if (!rounding) return false;
    options.res3d_electrode_rounding = static_cast<float>(*rounding);
    if (options.res3d_electrode_rounding < 0)
      return refuse("The electrode rounding value is not valid");
  }

  const auto max_cell = axis_pair(
      c.max_cell_x, c.max_cell_y, 0,
      {"You have not specified a valid max X cell size value",
       "You have not specified a valid max Y cell size value",
       "The max X cell size value is not valid", "The max Y cell size value is not valid"});
  if (!max_cell) return false;
  options.res3d_max_x_cell = static_cast<float>((*max_cell)[0]);
  options.res3d_max_y_cell = static_cast<float>((*max_cell)[1]);

  options.res3d_swap_xy = checked_flag(c.res3d_swap_coords);
  options.res3d_include_null_ip = checked_flag(c.res3d_include_null_ip);
  options.res3d_point_electrodes = checked_flag(c.res3d_point_electrodes);
  options.res3d_exclude_c2 = checked_flag(c.res3d_exclude_c2);
  options.res3d_trapezoidal_mesh = checked_flag(c.res3d_trapezoidal_mesh);
  options.res3d_include_errors = checked_flag(c.res3d_include_errors);

  if (c.res3d_vector_data == 1 && options.res3d_trapezoidal_mesh != 0)
    return refuse("The trapezoidal mesh option is not valid when creating a vector inversion");
  options.res3d_vector_data = checked_flag(c.res3d_vector_data);
  if (c.res3d_uniform_mesh == 1) {
    if (options.res3d_trapezoidal_mesh != 0)
      return refuse("The uniform mesh option is not valid when creating a trapezoidal mesh");
    if (options.res3d_max_x_cell == 0) return refuse("The mesh X cell size value is not valid");
    if (options.res3d_max_y_cell == 0) return refuse("The mesh Y cell size value is not valid");
  }
  options.res3d_uniform_mesh = checked_flag(c.res3d_uniform_mesh);
  options.errors.fix_vp_sign = checked_flag(window.controls.output_errors.fix_vp_sign);
  return true;
}

}  // namespace orvex::output
