#include "export/ubc3d/definition/inversion_definition_reader.h"

#include "base/numbers.h"
#include "base/text.h"
#include "errors/error_report.h"
#include "export/output_window_state.h"
#include "export/twod/ubc2d/davo2z_window_members.h"
#include "export/ubc3d/definition/inversion_definition_format.h"
#include "export/ubc3d/definition/ubc3d_definitions_load.h"
#include "export/window/output_window.h"
#include "geometry/transforms/transform_parameters.h"
#include "paths/path_names.h"
#include "prompt/prompt.h"
#include "text/text_basics.h"
#include "util/parsing/text_lines.h"
#include "util/parsing/text_tokens.h"
#include "util/runtime/file_dialogs.h"
#include "view/control_event_guard.h"

#include <cstddef>
#include <exception>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace orvex::output {

namespace {

using Lines = std::vector<std::string>;

// The lines of the file one by one; nothing at its end.
class DefinitionLineSource {
 public:
  explicit DefinitionLineSource(std::istream& in) : in_(in) {}

  std::istream& stream() { return in_; }
  bool at_end() { return in_.peek() == std::char_traits<char>::eof(); }

  // Reads lines until one is one of the headers: its position in the list, or -1 when
  // the file ends first.
  int find(std::initializer_list<std::string_view> headers) {
    while (const std::optional<std::string> line = util::read_decoded_line(in_)) {
      int i = 0;
      for (const std::string_view header : headers) {
        if (*line == header) return i;
        ++i;
      }
    }
    return -1;
  }

  // The next lines of a section, fewer when the file ends inside it.
  Lines take(std::size_t count) {
    Lines lines;
    while (lines.size() < count) {
      std::optional<std::string> line = util::read_decoded_line(in_);
      if (!line) break;
      lines.push_back(std::move(*line));
    }
    return lines;
  }

 private:
  std::istream& in_;
};

// The values of a number line, parted by commas; a part that is no number is none.
class NumberLine {
 public:
  explicit NumberLine(std::string_view line) {
    std::size_t start = 0;
    for (;;) {
      const std::size_t comma = line.find(',', start);
      const std::string_view part = line.substr(
          start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
      values_.push_back(kestrine::base::parse_free_form_real(kestrine::base::trim_blanks(part)));
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
  }
  // Each field keeps its value when its part is missing, no number or out of its range.
  void into(std::size_t i, int32_t& field) const {
    if (const std::optional<double> v = value(i);
        v && *v >= std::numeric_limits<int32_t>::min() && *v <= std::numeric_limits<int32_t>::max())
      field = kestrine::base::round_half_even_to_int32(*v);
  }
  void into(std::size_t i, float& field) const {
    if (const std::optional<double> v = value(i);
        v && *v >= -std::numeric_limits<float>::max() && *v <= std::numeric_limits<float>::max())
      field = static_cast<float>(*v);
  }

 private:
  std::optional<double> value(std::size_t i) const {
    return i < values_.size() ? values_[i] : std::nullopt;
  }
  std::vector<std::optional<double>> values_;
};

// The numeric value a text starts with, "." as the point; 0 when it starts with none.
double value_of(std::string_view text) { return kestrine::base::leading_number(text); }
int32_t whole_of(std::string_view text) {
  return kestrine::base::round_half_even_to_int32(value_of(text));
}
// A flag token: "1" ticks the box, anything else clears it.
int32_t flag_of(std::string_view token) { return token == "1" ? 1 : 0; }

// A list set to a stored position; a position the list does not have leaves it as it
// was (-1, no choice, is kept as written).
bool set_position(ListControl& list, int32_t position) {
  if (position < -1 || position >= static_cast<int32_t>(list.items.size())) return false;
  list.index = position;
  return true;
}

// The part of a text before its first "|" and the part after it; no bar gives none.
std::optional<std::pair<std::string, std::string>> split_at_bar(std::string_view text) {
  const std::size_t bar = text.find('|');
  if (bar == std::string_view::npos) return std::nullopt;
  return std::pair{std::string(text.substr(0, bar)), std::string(text.substr(bar + 1))};
}

class DefinitionApply {
 public:
  explicit DefinitionApply(OutputWindow& window)
      : w_(window), c_(window.controls), d_(output_window_state().ubc3d_definitions) {}

  void resistivity(const Lines& l) {
    files(l, {0, 3, 5, 7, 9, 11});
    number(l, 6, [&](const NumberLine& n) { n.into(0, d_.method), n.into(1, d_.ubc_res_maxit); });
    number(l, 7,
           [&](const NumberLine& n) { n.into(0, d_.ubc_res_mode), n.into(1, d_.ubc_res_chi); });
    number(l, 8, [&](const NumberLine& n) {
      n.into(0, d_.ubc_res_initial_source[0]), n.into(1, d_.ubc_res_initial_value[0]);
    });
    number(l, 9, [&](const NumberLine& n) {
      n.into(0, d_.ubc_res_ref_option[0]), n.into(1, d_.ubc_res_ref[0]);
    });
    number(l, 10, [&](const NumberLine& n) {
      n.into(0, d_.ubc_res_length), n.into(1, d_.ubc_res_LE), n.into(2, d_.ubc_res_LN),
          n.into(3, d_.ubc_res_LZ);
    });
    number(l, 11, [&](const NumberLine& n) {
      n.into(0, d_.ubc_res_wavelet_option), n.into(1, d_.ubc_res_wavelet),
          n.into(2, d_.ubc_res_tol), n.into(3, d_.ubc_res_eps);
    });
    if (l.size() > 12)
      bounds(l[12], d_.ubc_res_weight, d_.ubc_res_bound, d_.ubc_res_min, d_.ubc_res_max,
             d_.ubc_res_bounds_file);
    one_or_zero(d_.ubc_res_initial_source[0]);
    one_or_zero(d_.ubc_res_ref_option[0]);
  }

  void sensitivity(const Lines& l) {
    files(l, {1, 4, 6, 13});
    number(l, 4, [&](const NumberLine& n) {
      n.into(0, d_.ubc_sen_res_option), n.into(1, d_.ubc_sen_res);
    });
    number(l, 5, [&](const NumberLine& n) {
      n.into(0, d_.ubc_sen_wavelet_option), n.into(1, d_.ubc_sen_wavelet),
          n.into(2, d_.ubc_sen_tol), n.into(3, d_.ubc_sen_eps);
    });
  }

  void ip_inversion(const Lines& l) {
    files(l, {2, 8, 10, 12, 14});
    number(l, 5,
           [&](const NumberLine& n) { n.into(0, d_.ubc_chg_mode), n.into(1, d_.ubc_chg_chi); });
    number(l, 6, [&](const NumberLine& n) {
      n.into(0, d_.ubc_chg_ini_option[0]), n.into(1, d_.ubc_chg_ini[0]);
    });
    number(l, 7, [&](const NumberLine& n) {
      n.into(0, d_.ubc_chg_ref_option[0]), n.into(1, d_.ubc_chg_ref[0]);
    });
    number(l, 8, [&](const NumberLine& n) {
      n.into(0, d_.ubc_chg_length), n.into(1, d_.ubc_chg_LE), n.into(2, d_.ubc_chg_LN),
          n.into(3, d_.ubc_chg_LZ);
    });
    if (l.size() > 9)
      bounds(l[9], d_.ubc_chg_weight, d_.ubc_chg_bound, d_.ubc_chg_min, d_.ubc_chg_max,
             d_.ubc_chg_bounds_file);
    one_or_zero(d_.ubc_chg_ini_option[0]);
    one_or_zero(d_.ubc_chg_ref_option[0]);
  }

  void general(const Lines& l) {
    OutputCommandControls& cmd = c_.command;
    ErrorControls& e = c_.errors;
    const auto line = [&](std::size_t i) -> const std::string* {
      return i < l.size() ? &l[i] : nullptr;
    };
    if (line(0) && set_position(cmd.output_format, whole_of(l[0]))) w_.output_format_click();
    if (line(1)) c_.mx_start = l[1];
    if (line(2)) c_.mx_end = l[2];
    kept_mx_ = {c_.mx_start, c_.mx_end};
    std::string* const texts[] = {&e.vp_percent, &e.res_percent, &e.mx_percent,
                                  &e.vp_floor,   &e.res_floor,   &e.mx_floor};
    for (std::size_t i = 0; i < 6; ++i)
      if (line(3 + i)) *texts[i] = l[3 + i];
    if (line(9)) error_options(l[9]);
    if (line(10)) {
      std::string rest = l[10];
      cmd.res3d_padding_x = util::next_token(rest);
      cmd.max_cell_x = util::next_token(rest);
      cmd.res3d_electrode_rounding = util::next_token(rest);
    }
    if (line(11)) {
      std::string rest = l[11];
      cmd.res3d_padding_y = util::next_token(rest);
      cmd.max_cell_y = util::next_token(rest);
      if (!rest.empty()) {
        cmd.num_pad_x = util::next_token(rest);
        cmd.num_pad_y = util::next_token(rest);
      }
    }
    if (line(12) && set_position(c_.data_type, whole_of(l[12]))) w_.data_type_click();
    if (line(13)) array_type(whole_of(l[13]));
    if (line(14)) set_position(c_.data_sense, whole_of(l[14]));
    if (line(15)) set_position(c_.output_data, whole_of(l[15]));
    // Its handler waits for the transform; the reading calls it at the end.
    if (line(16)) set_position(c_.output_coordinates, whole_of(l[16]));
    if (line(17)) range(l[17], cmd.minimum_nlevel, cmd.minimum_pseudodepth);
    if (line(18)) range(l[18], cmd.maximum_nlevel, cmd.maximum_pseudodepth);
    if (line(19)) {
      std::string rest = l[19];
      cmd.coordinate_rounding_x = util::next_token(rest);
      cmd.coordinate_rounding_y = rest.empty() ? cmd.coordinate_rounding_x : rest;
    }
    if (line(20)) cmd.elevation_rounding = l[20];
    if (line(21)) {
      std::string rest = l[21];
      c_.area.apply_limits = whole_of(util::next_token(rest)) == 1 ? 1 : 0;
      cmd.clip_electrodes = !rest.empty() && whole_of(util::next_token(rest)) == 1 ? 1 : 0;
    }
    std::string* const limits[] = {&c_.area.min_x, &c_.area.max_x, &c_.area.min_y, &c_.area.max_y};
    for (std::size_t i = 0; i < 4; ++i)
      if (line(22 + i)) *limits[i] = l[22 + i];
  }

  void output(const Lines& l) {
    OutputCommandControls& cmd = c_.command;
    const auto line = [&](std::size_t i) { return i < l.size(); };
    if (line(0)) window_set_and_component(l[0]);
    if (line(1) && !l[1].empty()) {
      for (std::size_t i = 0; i < c_.line_number.items.size(); ++i)
        if (c_.line_number.items[i].text == l[1]) {
          c_.line_number.index = static_cast<int32_t>(i);
          w_.line_number_click();
          break;
        }
    }
    std::string* const texts[] = {&cmd.cell_split, &cmd.num_cells, &c_.depth_mesh[0],
                                  &c_.depth_mesh[1], &c_.depth_mesh[2]};
    for (std::size_t i = 0; i < 5; ++i)
      if (line(2 + i)) *texts[i] = l[2 + i];
    if (line(7)) {
      if (const auto parts = split_at_bar(l[7])) {
        c_.depth_padding = kestrine::text::trim(parts->first);
        c_.lateral_padding = kestrine::text::trim(parts->second);
      } else {
        c_.depth_padding = l[7];
      }
    }
    std::string* const models[] = {&c_.weighting[0], &c_.weighting[1], &c_.res_ini_con,
                                   &c_.chg_ini,      &c_.res_ref_con,  &c_.chg_ref};
    for (std::size_t i = 0; i < 6; ++i)
      if (line(8 + i)) *models[i] = l[8 + i];
    if (line(14)) ubc2d_options(l[14]);
    if (line(15)) selection_options(l[15]);
  }

  void transform(std::istream& in) {
    int32_t counter = 0;
    geometry::read_transform_parameters(in, counter, w_.output_transform);
    w_.controls.visible.transform_button_red = w_.output_transform.active != 0;
  }

  void version(const Lines& l) {
    const auto n = [&](std::size_t i, auto& field) {
      if (i < l.size()) NumberLine(l[i]).into(0, field);
    };
    n(0, d_.UBC_version);
    n(1, d_.ubc_res_idisk);
    if (l.size() > 2) d_.ubc_res_active_cell = l[2];
    n(3, d_.ubc_res_active_cell_option);
    n(4, d_.ubc_res_alpha_method);
    n(5, d_.ubc_res_alphas);
    n(6, d_.ubc_res_forward_tol);
    n(7, d_.ubc_res_nvectors);
    n(8, d_.ubc_chg_idisk);
    if (l.size() > 9) d_.ubc_chg_active_cell = l[9];
    n(10, d_.ubc_chg_active_cell_option);
    n(11, d_.ubc_chg_alpha_method);
    n(12, d_.ubc_chg_alphas);
    n(13, d_.ubc_chg_forward_tol);
    n(14, d_.ubc_chg_nvectors);
  }

  // The padding of the mesh axes; they are built again when the editor next opens.
  void padding(const Lines& l) {
    std::array<MeshAxisDefinition, 3>& axes = output_window_state().mesh_axes;
    for (std::size_t a = 0; a < 2 && a < l.size(); ++a) {
      MeshAxisDefinition& axis = axes[a];
      const std::size_t colon = l[a].find(':');
      if (colon == std::string::npos) continue;
      std::string rest = l[a].substr(colon + 1);
      auto part = split_at_bar(rest);
      if (!part) continue;
      axis.start_padding_count = whole_of(part->first);
      if (!(part = split_at_bar(rest = part->second))) continue;
      axis.start_padding_list = kestrine::text::trim(part->first);
      if (!(part = split_at_bar(rest = part->second))) continue;
      axis.end_padding_count = whole_of(part->first);
      axis.end_padding_list = part->second;
    }
    if (l.size() > 2) {
      const std::size_t colon = l[2].find(':');
      if (colon == std::string::npos) return;
      if (const auto part = split_at_bar(std::string_view(l[2]).substr(colon + 1))) {
        axes[kMeshAxisZ].end_padding_count = whole_of(part->first);
        axes[kMeshAxisZ].end_padding_list = part->second;
      }
    }
  }

 private:
  void files(const Lines& l, std::initializer_list<std::size_t> entries) {
    std::size_t i = 0;
    for (const std::size_t entry : entries) {
      if (i < l.size()) d_.ubc_files[entry] = l[i];
      ++i;
    }
  }
  template <class Apply>
  static void number(const Lines& l, std::size_t i, Apply apply) {
    if (i < l.size()) apply(NumberLine(l[i]));
  }
  static void one_or_zero(int32_t& choice) {
    if (choice > 1) choice = 1;
    if (choice < 0) choice = 0;
  }

  // The weight option, then the bounds; a line with the weight alone was written before
  // bounds existed and gives none.
  static void bounds(std::string line, int32_t& weight, int32_t& bound, double& min, double& max,
                     std::string& file) {
    weight = whole_of(util::next_token(line));
    if (line.empty()) {
      bound = 0;
      min = 0.01;
      max = 100;
      file.clear();
      return;
    }
    bound = whole_of(util::next_token(line));
    min = value_of(util::next_token(line));
    max = value_of(util::next_token(line));
    file = line;
  }

  // The error method, the error and mesh flags and the IP distance weighting; earlier
  // files lack the fix-Vp-sign and the null-IP flags, and are told apart by the tokens.
  void error_options(std::string rest) {
    OutputCommandControls& cmd = c_.command;
    OutputErrorControls& oe = c_.output_errors;
    c_.errors.resistivity_chosen = util::next_token(rest) != "0";
    oe.ignore_database_errors = flag_of(util::next_token(rest));
    if (!rest.empty()) {
      oe.null_chi = flag_of(util::next_token(rest));
      cmd.res3d_trapezoidal_mesh = flag_of(util::next_token(rest));
    }
    for (int32_t* box : {&cmd.res3d_uniform_mesh, &cmd.res3d_swap_coords, &oe.swap_electrodes,
                         &oe.ip_distance_weight})
      if (!rest.empty()) *box = flag_of(util::next_token(rest));
    if (rest.empty()) return;
    std::string t = util::next_token(rest);
    if (t.find('.') == std::string::npos) {
      oe.fix_vp_sign = flag_of(t);
      t = util::next_token(rest);
    }
    if (t.empty()) return;
    const std::string r = util::next_token(rest);
    const std::string weight = util::next_token(rest);
    if (!weight.empty()) {
      cmd.res3d_include_null_ip = flag_of(t);
      w_.edited_options().res3d_include_null_ip = static_cast<int16_t>(cmd.res3d_include_null_ip);
      oe.distance_radius = r;
      oe.distance_weight = weight;
    } else {
      oe.distance_radius = t;
      oe.distance_weight = r;
    }
  }

  void array_type(int32_t code) {
    ListControl& list = c_.array_type;
    if (list.items.empty()) return;
    int32_t chosen = 0;
    if (list.items.size() >= 2 && code >= 1)
      for (std::size_t i = 0; i < list.items.size(); ++i)
        if (list.items[i].data == code) {
          chosen = static_cast<int32_t>(i);
          break;
        }
    w_.select(list, chosen);
  }

  // "min|pseudodepth": without a bar the whole line is the N-level.
  static void range(const std::string& line, std::string& nlevel, std::string& pseudodepth) {
    if (const auto parts = split_at_bar(line)) {
      nlevel = parts->first;
      pseudodepth = parts->second;
    } else {
      nlevel = line;
      pseudodepth.clear();
    }
  }

  void window_set_and_component(const std::string& line) {
    if (!c_.component.items.empty()) c_.component.index = 0;
    if (line.empty()) return;
    std::string set = line;
    std::optional<std::string> component;
    if (const auto parts = split_at_bar(line)) {
      set = parts->first;
      component = kestrine::text::trim(parts->second);
    }
    set = kestrine::text::trim(set);
    for (std::size_t i = 0; i < c_.time_windows.items.size(); ++i) {
      std::string_view name = c_.time_windows.items[i].text;
      if (name.starts_with('*')) name.remove_prefix(1);
      if (name != set) continue;
      // Choosing the set loads it and shows its Mx interval; the file's interval wins.
      w_.select(c_.time_windows, static_cast<int32_t>(i));
      c_.mx_start = kept_mx_.first;
      c_.mx_end = kept_mx_.second;
      break;
    }
    if (!component) return;
    for (std::size_t i = 0; i < c_.component.items.size(); ++i)
      if (c_.component.items[i].text == *component) {
        c_.component.index = static_cast<int32_t>(i);
        break;
      }
  }

  void ubc2d_options(std::string rest) {
    OutputCommandControls& cmd = c_.command;
    const std::optional<double> version =
        kestrine::base::parse_free_form_real(util::next_token(rest));
    const int32_t position = version && *version >= 0 && *version <= 2
                                 ? kestrine::base::round_half_even_to_int32(*version)
                                 : 1;
    set_position(c_.ubc2d_version, position);
    for (int32_t* box :
         {&c_.ubc_weighting, &cmd.output_line_to_directory, &cmd.output_emc, &cmd.output_secondary,
          &cmd.positive_mx, &cmd.use_elevations, &cmd.use_downhole_electrodes})
      *box = flag_of(util::next_token(rest));
    for (int32_t* box : {&cmd.output_separate_line, &cmd.output_flag_values})
      if (!rest.empty()) *box = flag_of(util::next_token(rest));
  }

  void selection_options(std::string rest) {
    OutputCommandControls& cmd = c_.command;
    OutputOptions& options = w_.edited_options();
    options.output_average = flag_of(util::next_token(rest));
    for (int32_t* box :
         {&cmd.output_merged_cr_data, &cmd.combine_reciprocals, &cmd.output_inversion_results})
      *box = flag_of(util::next_token(rest));
    cmd.output_average = options.output_average == 1 ? 1 : 0;
    w_.output_flag_values_click();
    ListControl& move = cmd.move_electrodes;
    if (!move.items.empty()) move.index = 0;
    const std::optional<double> position =
        kestrine::base::parse_free_form_real(util::next_token(rest));
    if (position && *position >= 0 && *position < static_cast<double>(move.items.size()))
      move.index = static_cast<int32_t>(*position);
    for (int32_t* box : {&cmd.crosshole_inversion, &cmd.ignore_data_flags,
                         &cmd.ignore_fixed_electrode, &cmd.output_fundamental_cr_data})
      *box = flag_of(util::next_token(rest));
    for (int32_t* box : {&cmd.apply_data_mask, &cmd.res3d_point_electrodes, &cmd.res3d_vector_data,
                         &cmd.res3d_exclude_c2})
      *box = rest.empty() ? 0 : flag_of(util::next_token(rest));
  }

  OutputWindow& w_;
  OutputWindowControls& c_;
  UBC3DInversionDefinitions& d_;
  std::pair<std::string, std::string> kept_mx_;
};

// The sections in file order, each applied only when the part covers it.
void walk_sections(DefinitionLineSource& source, DefinitionApply& apply, int16_t part) {
  const bool all = part == kReadAllDefinitions;
  if (source.find({kResistivitySection.header}) < 0) return;
  Lines lines = source.take(kResistivitySection.line_count);
  if (all || part == kReadResistivity) apply.resistivity(lines);
  if (part == kReadResistivity || source.find({kSensitivitySection.header}) < 0) return;
  lines = source.take(kSensitivitySection.line_count);
  if (all || part == kReadSensitivity) apply.sensitivity(lines);
  if (part == kReadSensitivity || source.find({kIpInversionSection.header}) < 0) return;
  lines = source.take(kIpInversionSection.line_count);
  if (all || part == kReadIpInversion) apply.ip_inversion(lines);
  if (part == kReadIpInversion || source.at_end()) return;
  if (source.find({kGeneralSection.header}) < 0) return;
  lines = source.take(kGeneralSection.line_count);

  // Files without an output section go from the general options to the version
  // parameters; the version header is then already read.
  bool at_version = false;
  if (all || part == kReadGeneral) {
    apply.general(lines);
    if (source.at_end()) return;
    const int found = source.find({kOutputSection.header, kVersionSection.header});
    if (found < 0) return;
    if (found == 0)
      apply.output(source.take(kOutputSection.line_count));
    else
      at_version = true;
    if (part == kReadGeneral || source.at_end()) return;
  }

  const int found =
      at_version ? 1 : source.find({kTransformSection.header, kVersionSection.header});
  if (found < 0) return;
  if (found == 0) {
    apply.transform(source.stream());
    if (part == kReadTransform || source.find({kVersionSection.header}) < 0) return;
  }
  if (!all) return;
  apply.version(source.take(kVersionSection.line_count));
  if (source.find({kPaddingSection.header}) < 0) return;
  apply.padding(source.take(kPaddingSection.line_count));
}

}  // namespace

void read_inversion_definition_sections(std::istream& in, OutputWindow& window, int16_t part) {
  const view::ControlEventGuardScope loading_controls;
  DefinitionLineSource source(in);
  DefinitionApply apply(window);
  walk_sections(source, apply, part);
}

void read_inversion_definition_file(const std::string& path, OutputWindow& window, int16_t part) {
  const std::string found = kestrine::paths::file_exists(path);
  if (found.empty()) {
    kestrine::prompt::message_box("That file does not exist");
    return;
  }
  // The file found, which may differ from the name chosen in letter case only.
  const std::string name = kestrine::paths::folder_of_path(path) + found;
  std::ifstream in(name, std::ios::binary);
  if (!in.is_open()) {
    kestrine::prompt::message_box("The inversion definition file could not be opened: " + name);
    return;
  }
  const std::optional<std::string> first = util::read_decoded_line(in);
  if (!first || !first->starts_with(kInversionDefinitionMark)) {
    kestrine::prompt::message_box("That file does not have the correct format");
    return;
  }
  try {
    read_inversion_definition_sections(in, window, part);
  } catch (const std::exception& e) {
    // What was read stays applied; the panels still show the definitions.
    kestrine::errors::show_error("An error occurred while reading the inversion definitions: ", e);
  }
  in.close();
  load_ubc_davo2z(part, window);
  load_ubc_dcip3d(part, window.ubc3d_panel.state);
  if (part == kReadAllDefinitions || part == kReadTransform) window.output_coordinates_click();
}

void menu_read_file_click(OutputWindow& window, int16_t part) {
  std::string path;
  int32_t status = 0;
  util::show_open_file_dialog(path, "Inversion definition Files|*.inp;*.inp|All files (*.*)|*.*",
                              "Select the inversion definition file", 0, status);
  if (status != 0) return;
  read_inversion_definition_file(path, window, part);
}

}  // namespace orvex::output
