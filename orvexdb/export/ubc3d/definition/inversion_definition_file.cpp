#include "export/ubc3d/definition/inversion_definition_file.h"

#include "base/number_format.h"
#include "base/text.h"
#include "errors/error_report.h"
#include "export/output_file.h"
#include "export/output_window_state.h"
#include "export/ubc3d/definition/inversion_definition_format.h"
#include "export/ubc3d/definition/ubc3d_definitions_unload.h"
#include "export/window/output_window.h"
#include "geometry/transforms/transform_parameters.h"
#include "paths/kept_folder.h"
#include "paths/path_names.h"
#include "prompt/prompt.h"
#include "text/text_basics.h"
#include "util/runtime/file_dialogs.h"

#include <exception>
#include <filesystem>
#include <initializer_list>
#include <sstream>
#include <string_view>

namespace orvex::output {

namespace {

std::string integer(int32_t value) { return std::to_string(value); }
// The shortest texts that read back to the same single or double value, "." as the point.
std::string real(float value) { return kestrine::base::round_trip_text(value); }
std::string real(double value) { return kestrine::base::round_trip_text(value); }

// A number alone on its line: a blank before it (the minus sign takes its place) and one
// after it.
std::string bare(const std::string& number) {
  return (number.starts_with('-') ? number : " " + number) + " ";
}

// " 1" for a check box that is ticked; a clear or greyed one is " 0".
std::string flag(int32_t box) { return box == 1 ? " 1" : " 0"; }

// The values joined by commas; an empty last value still has its comma ("a,b,").
std::string with_commas(std::initializer_list<std::string> values) {
  std::string line;
  bool first = true;
  for (const std::string& v : values) {
    if (!first) line += ',';
    line += v;
    first = false;
  }
  return line;
}

class DefinitionLines {
 public:
  void line(std::string_view text) {
    text_ += text;
    text_ += "\r\n";
  }
  void raw(std::string_view text) { text_ += text; }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

void resistivity_section(DefinitionLines& out, const UBC3DInversionDefinitions& d) {
  out.line(kResistivitySection.header);
  for (const std::size_t i : {0u, 3u, 5u, 7u, 9u, 11u}) out.line(d.ubc_files[i]);
  out.line(with_commas({integer(d.method), integer(d.ubc_res_maxit)}));
  out.line(with_commas({integer(d.ubc_res_mode), real(d.ubc_res_chi)}));
  out.line(with_commas({integer(d.ubc_res_initial_source[0]), real(d.ubc_res_initial_value[0])}));
  out.line(with_commas({integer(d.ubc_res_ref_option[0]), real(d.ubc_res_ref[0])}));
  out.line(with_commas(
      {integer(d.ubc_res_length), real(d.ubc_res_LE), real(d.ubc_res_LN), real(d.ubc_res_LZ)}));
  out.line(with_commas({integer(d.ubc_res_wavelet_option), integer(d.ubc_res_wavelet),
                        integer(d.ubc_res_tol), real(d.ubc_res_eps)}));
  out.line(with_commas({integer(d.ubc_res_weight), integer(d.ubc_res_bound), real(d.ubc_res_min),
                        real(d.ubc_res_max), d.ubc_res_bounds_file}));
}

void sensitivity_section(DefinitionLines& out, const UBC3DInversionDefinitions& d) {
  out.line(kSensitivitySection.header);
  for (const std::size_t i : {1u, 4u, 6u, 13u}) out.line(d.ubc_files[i]);
  out.line(with_commas({integer(d.ubc_sen_res_option), real(d.ubc_sen_res)}));
  out.line(with_commas({integer(d.ubc_sen_wavelet_option), integer(d.ubc_sen_wavelet),
                        integer(d.ubc_sen_tol), real(d.ubc_sen_eps)}));
}

void ip_inversion_section(DefinitionLines& out, const UBC3DInversionDefinitions& d) {
  out.line(kIpInversionSection.header);
  for (const std::size_t i : {2u, 8u, 10u, 12u, 14u}) out.line(d.ubc_files[i]);
  out.line(with_commas({integer(d.ubc_chg_mode), real(d.ubc_chg_chi)}));
  out.line(with_commas({integer(d.ubc_chg_ini_option[0]), real(d.ubc_chg_ini[0])}));
  out.line(with_commas({integer(d.ubc_chg_ref_option[0]), real(d.ubc_chg_ref[0])}));
  out.line(with_commas(
      {integer(d.ubc_chg_length), real(d.ubc_chg_LE), real(d.ubc_chg_LN), real(d.ubc_chg_LZ)}));
  out.line(with_commas({integer(d.ubc_chg_weight), integer(d.ubc_chg_bound), real(d.ubc_chg_min),
                        real(d.ubc_chg_max), d.ubc_chg_bounds_file}));
}

void general_section(DefinitionLines& out, const OutputWindowControls& c) {
  const OutputCommandControls& cmd = c.command;
  const ErrorControls& e = c.errors;
  const OutputErrorControls& oe = c.output_errors;
  out.line(kGeneralSection.header);
  out.line(bare(integer(cmd.output_format.index)));
  for (const std::string* text : {&c.mx_start, &c.mx_end, &e.vp_percent, &e.res_percent,
                                  &e.mx_percent, &e.vp_floor, &e.res_floor, &e.mx_floor})
    out.line(*text);
  out.line((e.resistivity_chosen ? "1" : "0") + flag(oe.ignore_database_errors) +
           flag(oe.null_chi) + flag(cmd.res3d_trapezoidal_mesh) + flag(cmd.res3d_uniform_mesh) +
           flag(cmd.res3d_swap_coords) + flag(oe.swap_electrodes) + flag(oe.ip_distance_weight) +
           flag(oe.fix_vp_sign) + flag(cmd.res3d_include_null_ip) + " " + oe.distance_radius + " " +
           oe.distance_weight);
  out.line(with_commas({cmd.res3d_padding_x, cmd.max_cell_x, cmd.res3d_electrode_rounding}));
  out.line(with_commas({cmd.res3d_padding_y, cmd.max_cell_y, cmd.num_pad_x, cmd.num_pad_y}));
  out.line(bare(integer(c.data_type.index)));
  // No array type chosen is written as the code of "All IP Data".
  out.line(bare(integer(c.array_type.index < 0 ? 0 : c.array_type.chosen_data())));
  out.line(bare(integer(c.data_sense.index)));
  out.line(bare(integer(c.output_data.index)));
  out.line(bare(integer(c.output_coordinates.index)));
  out.line(cmd.minimum_nlevel + "|" + cmd.minimum_pseudodepth);
  out.line(cmd.maximum_nlevel + "|" + cmd.maximum_pseudodepth);
  out.line(with_commas({cmd.coordinate_rounding_x, cmd.coordinate_rounding_y}));
  out.line(cmd.elevation_rounding);
  out.line(with_commas({integer(c.area.apply_limits), integer(cmd.clip_electrodes)}));
  for (const std::string* text : {&c.area.min_x, &c.area.max_x, &c.area.min_y, &c.area.max_y})
    out.line(*text);
}

void output_section(DefinitionLines& out, const OutputWindowControls& c) {
  const OutputCommandControls& cmd = c.command;
  out.line(kOutputSection.header);
  std::string windows = c.time_windows.text();
  if (windows.starts_with('*')) windows.erase(0, 1);
  out.line(windows + (c.component.index >= 1 ? "|" + c.component.text() : std::string("|\"")));
  out.line(c.line_number.text());
  out.line(cmd.cell_split);
  out.line(cmd.num_cells);
  for (const std::string& depth : c.depth_mesh) out.line(depth);
  out.line(c.depth_padding + " | " + c.lateral_padding);
  out.line(c.weighting[0]);
  out.line(c.weighting[1]);
  out.line(c.res_ini_con);
  out.line(c.chg_ini);
  out.line(c.res_ref_con);
  out.line(c.chg_ref);
  // The line options hold only with all lines (or none) chosen.
  const bool all_lines = c.line_number.index < 1;
  out.line(integer(c.ubc2d_version.index < 0 ? 1 : c.ubc2d_version.index) + flag(c.ubc_weighting) +
           flag(all_lines ? cmd.output_line_to_directory : 0) + flag(cmd.output_emc) +
           flag(cmd.output_secondary) + flag(cmd.positive_mx) + flag(cmd.use_elevations) +
           flag(cmd.use_downhole_electrodes) + flag(all_lines ? cmd.output_separate_line : 0) +
           flag(cmd.output_flag_values));
  out.line(flag(cmd.output_average) + flag(cmd.output_merged_cr_data) +
           flag(cmd.combine_reciprocals) + flag(cmd.output_inversion_results) + " " +
           integer(cmd.move_electrodes.index < 0 ? 0 : cmd.move_electrodes.index) +
           flag(cmd.crosshole_inversion) + flag(cmd.ignore_data_flags) +
           flag(cmd.ignore_fixed_electrode) + flag(cmd.output_fundamental_cr_data) +
           flag(cmd.apply_data_mask) + flag(cmd.res3d_point_electrodes) +
           flag(cmd.res3d_vector_data) + flag(cmd.res3d_exclude_c2));
}

void transform_section(DefinitionLines& out, const geometry::PointTransform& transform) {
  out.line(kTransformSection.header);
  std::ostringstream block;
  geometry::write_transform_parameters(block, transform);
  out.raw(block.str());
}

void version_section(DefinitionLines& out, const UBC3DInversionDefinitions& d) {
  out.line(kVersionSection.header);
  out.line(bare(integer(d.UBC_version)));
  out.line(bare(integer(d.ubc_res_idisk)));
  out.line(d.ubc_res_active_cell);
  out.line(bare(integer(d.ubc_res_active_cell_option)));
  out.line(bare(integer(d.ubc_res_alpha_method)));
  out.line(bare(real(d.ubc_res_alphas)));
  out.line(bare(real(d.ubc_res_forward_tol)));
  out.line(bare(integer(d.ubc_res_nvectors)));
  out.line(bare(integer(d.ubc_chg_idisk)));
  out.line(d.ubc_chg_active_cell);
  out.line(bare(integer(d.ubc_chg_active_cell_option)));
  out.line(bare(integer(d.ubc_chg_alpha_method)));
  out.line(bare(real(d.ubc_chg_alphas)));
  out.line(bare(real(d.ubc_chg_forward_tol)));
  out.line(bare(integer(d.ubc_chg_nvectors)));
}

void padding_section(DefinitionLines& out, const std::array<MeshAxisDefinition, 3>& axes) {
  out.line(kPaddingSection.header);
  for (const int32_t a : {kMeshAxisX, kMeshAxisY}) {
    const MeshAxisDefinition& axis = axes[static_cast<std::size_t>(a)];
    out.line(std::string(kPaddingKeys[static_cast<std::size_t>(a)]) +
             integer(axis.start_padding_count) + "|" +
             kestrine::text::trim(axis.start_padding_list) + "|" + integer(axis.end_padding_count) +
             "|" + kestrine::text::trim(axis.end_padding_list));
  }
  // The vertical axis pads only below its core.
  const MeshAxisDefinition& z = axes[kMeshAxisZ];
  out.line(std::string(kPaddingKeys[kMeshAxisZ]) + integer(z.end_padding_count) + "|" +
           kestrine::text::trim(z.end_padding_list));
}

}  // namespace

DefinitionWindowValues definition_window_values(const OutputWindow& window) {
  DefinitionLines out;
  general_section(out, window.controls);
  output_section(out, window.controls);
  transform_section(out, window.output_transform);
  return {window.ubc3d_panel.state, out.text()};
}

std::string inversion_definition_text(const std::string& window_lines,
                                      const UBC3DInversionDefinitions& definitions,
                                      const std::array<MeshAxisDefinition, 3>& mesh_axes) {
  DefinitionLines out;
  out.line(kInversionDefinitionFirstLine);
  resistivity_section(out, definitions);
  sensitivity_section(out, definitions);
  ip_inversion_section(out, definitions);
  out.raw(window_lines);
  version_section(out, definitions);
  padding_section(out, mesh_axes);
  return out.text();
}

std::string inversion_definition_text(const OutputWindow& window,
                                      const UBC3DInversionDefinitions& definitions,
                                      const std::array<MeshAxisDefinition, 3>& mesh_axes) {
  return inversion_definition_text(definition_window_values(window).window_lines, definitions,
                                   mesh_axes);
}

void save_inversion_parameters(const DefinitionWindowValues& values, const std::string& path) {
  try {
    OutputWindowState& state = output_window_state();
    unload_ubc_dcip3d(0, values.ubc3d_panel, state.ubc3d_definitions);
    OutputFile file(path);
    file.write_text(
        inversion_definition_text(values.window_lines, state.ubc3d_definitions, state.mesh_axes));
    file.finish();
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while saving the inversion parameters: ", e);
  }
}

void save_inversion_parameters(const OutputWindow& window, const std::string& path) {
  save_inversion_parameters(definition_window_values(window), path);
}

void menu_file_save_click(const OutputWindow& window) {
  const kestrine::paths::KeptFolder folder;
  std::string path;
  int32_t status = 0;
  util::show_save_file_dialog(path, "inp",
                              "Inversion Definition Files (*.inp)|*.inp|All files (*.*)|*.*",
                              "Select the inversion definition file to create", status);
  if (status != 0) return;
  path = kestrine::paths::with_default_extension(path, "inp");
  std::error_code ec;
  if (std::filesystem::exists(path, ec) &&
      !kestrine::prompt::ask_yes_no("That file already, exists, overwrite?"))
    return;
  save_inversion_parameters(window, path);
}

}  // namespace orvex::output
