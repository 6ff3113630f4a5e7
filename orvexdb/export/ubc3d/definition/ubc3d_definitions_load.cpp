#include "export/ubc3d/definition/ubc3d_definitions_load.h"

#include "export/output_window_state.h"
#include "paths/path_names.h"
#include "util/numbers/number_format.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace orvex::output {

namespace {

constexpr std::string_view kFileBox = "Text_ubc_obs";
constexpr std::string_view kUseExistingMesh = "Check_UBC_use_existing_mesh_file";

class DefinitionsLoad {
 public:
  DefinitionsLoad(UBC3DPanelState& panel, UBC3DInversionDefinitions& d) : p_(panel), d_(d) {}

  void resistivity() const {
    files({0, 3, 5, 7, 9, 11});
    // Definitions written elsewhere may hold a path with "\" separators.
    std::string mesh = d_.ubc_files[3];
    std::replace(mesh.begin(), mesh.end(), '\\', '/');
    p_.set_enabled(kUseExistingMesh, !kestrine::paths::file_exists(mesh).empty());
    p_.set_check(kUseExistingMesh, false);
    option("Option_method", d_.method);
    count("Text_ubc_res_maxit", d_.ubc_res_maxit, "15");
    mode("Combo_ubc_res_mode", d_.ubc_res_mode);
    positive("Text_ubc_res_chi", d_.ubc_res_chi, "0.0000", "1");
    model("Option_ubc_res_initial", d_.ubc_res_initial_source[0], "Text_ubc_res_ini",
          d_.ubc_res_initial_value[0], "0.00", "100");
    model("Option_ubc_res_ref", d_.ubc_res_ref_option[0], "Text_ubc_res_ref", d_.ubc_res_ref[0],
          "0.0", "100");
    length_scales("res", d_.ubc_res_length, d_.ubc_res_LE, d_.ubc_res_LN, d_.ubc_res_LZ);
    option("Option_ubc_res_wavelet", d_.ubc_res_wavelet_option);
    wavelet("Combo_ubc_res_wavelet", d_.ubc_res_wavelet);
    count("Text_ubc_res_tol", d_.ubc_res_tol, "1");
    positive("Text_ubc_res_eps", d_.ubc_res_eps, "0.00", "0.01");
    option("Option_ubc_res_weight", d_.ubc_res_weight);
    p_.set_list_index("Combo_UBC_version", d_.UBC_version > 0 ? d_.UBC_version : 0);
    p_.set_check("Option_ubc_res_idisk", d_.ubc_res_idisk == 1);
    bound("Option_ubc_res_bound", d_.ubc_res_bound);
    p_.set_text("Text_ubc_res_min", util::format_pattern(d_.ubc_res_min, "0.0000"));
    p_.set_text("Text_ubc_res_max", util::format_pattern(d_.ubc_res_max, "0.00"));
    p_.set_check("Option_ubc_res_active_cell", d_.ubc_res_active_cell_option == 1);
    p_.set_text("Text_ubc_res_active_cell", d_.ubc_res_active_cell);
    positive("Text_ubc_res_forward_tol", d_.ubc_res_forward_tol, "0.0000e+00", "1.e-5");
    count("Text_ubc_res_nvectors", d_.ubc_res_nvectors, "-1");
    method("Combo_ubc_res_alpha_method", d_.ubc_res_alpha_method);
    positive("Text_ubc_res_alphas", d_.ubc_res_alphas, "0.000000", "0.0001");
  }

  void sensitivity() const {
    files({1, 4, 6, 13});
    option("Option_ubc_sen_res", d_.ubc_sen_res_option);
    positive("Text_ubc_sen_res", d_.ubc_sen_res, "0.00", "100");
    option("Option_ubc_sen_wavelet", d_.ubc_sen_wavelet_option);
    wavelet("Combo_ubc_sen_wavelet", d_.ubc_sen_wavelet);
    count("Text_ubc_sen_tol", d_.ubc_sen_tol, "1");
    positive("Text_ubc_sen_eps", d_.ubc_sen_eps, "0.00", "0.01");
    bound("Option_ubc_chg_bound", d_.ubc_chg_bound);
    p_.set_text("Text_ubc_chg_min", util::format_pattern(d_.ubc_chg_min, "0.00"));
    p_.set_text("Text_ubc_chg_max", util::format_pattern(d_.ubc_chg_max, "0.00"));
    p_.set_check("Option_ubc_chg_idisk", d_.ubc_chg_idisk == 1);
    p_.set_check("Option_ubc_chg_active_cell", d_.ubc_chg_active_cell_option == 1);
    p_.set_text("Text_ubc_chg_active_cell", d_.ubc_chg_active_cell);
    positive("Text_ubc_chg_forward_tol", d_.ubc_chg_forward_tol, "0.0000e+00", "1.e-5");
    count("Text_ubc_chg_nvectors", d_.ubc_chg_nvectors, "-1");
  }

  void chargeability() const {
    files({2, 8, 10, 12, 14});
    mode("Combo_ubc_chg_mode", d_.ubc_chg_mode);
    positive("Text_ubc_chg_chi", d_.ubc_chg_chi, "0.00", "1");
    model("Option_ubc_chg_ini", d_.ubc_chg_ini_option[0], "Text_ubc_chg_ini", d_.ubc_chg_ini[0],
          "0.00", "1.00");
    model("Option_ubc_chg_ref", d_.ubc_chg_ref_option[0], "Text_ubc_chg_ref", d_.ubc_chg_ref[0],
          "0.00", "1");
    length_scales("chg", d_.ubc_chg_length, d_.ubc_chg_LE, d_.ubc_chg_LN, d_.ubc_chg_LZ);
    option("Option_ubc_chg_weight", d_.ubc_chg_weight);
    method("Combo_ubc_chg_alpha_method", d_.ubc_chg_alpha_method);
    positive("Text_ubc_chg_alphas", d_.ubc_chg_alphas, "0.000000", "0.0001");
    // The IP inversion needs a smallest length scale above zero: the shown default is
    // also what the definitions then hold.
    if (!(d_.ubc_chg_alphas > 0)) d_.ubc_chg_alphas = 0.0001f;
  }

 private:
  // An initial or reference model of the 3-D panel: its value-or-file choice and the
  // value in item 0 of its box array.
  void model(std::string_view group, int32_t choice, std::string_view box, double value,
             std::string_view pattern, std::string_view fallback) const {
    option(group, choice);
    positive(control_array_name(box, 0), value, pattern, fallback);
  }

  void files(std::initializer_list<int32_t> slots) const {
    for (const int32_t i : slots)
      p_.set_text(kFileBox, i,
                  kestrine::paths::file_name_of_path(d_.ubc_files[static_cast<size_t>(i)]));
  }
  // The length-scale choice and the east, north and depth scales of an inversion.
  void length_scales(std::string_view group, int32_t choice, float east, float north,
                     float depth) const {
    const std::string lead = "_ubc_" + std::string(group) + "_";
    option("Option" + lead + "length", choice);
    positive("Text" + lead + "LE", east, "0.00", "100");
    positive("Text" + lead + "LN", north, "0.00", "100");
    positive("Text" + lead + "LZ", depth, "0.00", "100");
  }
  // Button 1 for a value of 1, else button 0.
  void option(std::string_view group, int32_t value) const {
    p_.select_option(group, value == 1 ? 1 : 0);
  }
  void positive(std::string_view box, double value, std::string_view pattern,
                std::string_view fallback) const {
    p_.set_text(box, value > 0 ? util::format_pattern(value, pattern) : std::string(fallback));
  }
  void count(std::string_view box, int32_t value, std::string_view fallback) const {
    p_.set_text(box, value >= 1 ? std::to_string(value) : std::string(fallback));
  }
  void mode(std::string_view list, int32_t value) const {
    p_.set_list_index(list, value >= 0 && value <= 2 ? value : 0);
  }
  void wavelet(std::string_view list, int32_t value) const {
    p_.set_list_index(list, value >= 0 && value < ubc_wavelet_count ? value : 1);
  }
  void method(std::string_view list, int32_t value) const {
    p_.set_list_index(list, value == 1 ? 1 : 0);
  }
  // 1 "Value", 2 "File", anything else 0 "None".
  void bound(std::string_view group, int32_t value) const {
    p_.select_option(group, value == 1 || value == 2 ? value : 0);
  }

  UBC3DPanelState& p_;
  UBC3DInversionDefinitions& d_;
};

}  // namespace

void load_ubc_dcip3d(int16_t index, UBC3DPanelState& panel,
                     UBC3DInversionDefinitions& definitions) {
  const DefinitionsLoad load(panel, definitions);
  if (index == 0 || index == 1) load.resistivity();
  if (index == 1) return;
  if (index == 0 || index == 2) load.sensitivity();
  if (index == 2) return;
  load.chargeability();
}

void load_ubc_dcip3d(int16_t index, UBC3DPanelState& panel) {
  load_ubc_dcip3d(index, panel, output_window_state().ubc3d_definitions);
}

}  // namespace orvex::output
