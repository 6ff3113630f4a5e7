#include "export/ubc3d/ubc3d_panel.h"


#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

namespace orvex::output {

namespace {

// The default text of each file slot (the boxes Text_ubc_obs(0..14)).
constexpr std::array<std::string_view, 15> kFileSlotTexts = {
    "v3d.obs", "chg3d.obs", "chg3d.obs", "3dip.mesh", "3dip.mesh", "NULL", "NULL", "", "", "", "",
    "", "", "dcinv3d.con", "ipinv3d.mtx"};

constexpr std::pair<std::string_view, std::string_view> kCreationTexts[] = {
    {"Text_ubc_res_maxit", "15"},
    {"Text_ubc_res_chi", "1"},
    {"Text_ubc_res_ini_con(0)", "0.01"},
    {"Text_ubc_res_ini(0)", "100"},
    {"Text_ubc_res_ref_con(0)", "0.01"},
    {"Text_ubc_res_ref(0)", "100"},
    {"Text_ubc_res_LE", "5000"},
    {"Text_ubc_res_LN", "5000"},
    {"Text_ubc_res_LZ", "5000"},
    {"Text_ubc_res_alphas", "5000"},
    {"Text_ubc_res_tol", "1"},
    {"Text_ubc_res_eps", "0.02"},
    {"Text_ubc_res_forward_tol", "0.00001"},
    {"Text_ubc_res_nvectors", "-1"},
    {"Text_ubc_res_active_cell", ""},
    {"Text_ubc_res_min", "0.01"},
    {"Text_ubc_res_max", "100"},
    {"Text_ubc_res_bounds_file", ""},
    {"Text_ubc_sen_res_con", "0.01"},
    {"Text_ubc_sen_res", "100"},
    {"Text_ubc_sen_tol", "1"},
    {"Text_ubc_sen_eps", "0.02"},
    {"Text_ubc_chg_forward_tol", "0.00001"},
    {"Text_ubc_chg_nvectors", "-1"},
    {"Text_ubc_chg_active_cell", ""},
    {"Text_ubc_chg_chi", "1"},
    {"Text_ubc_chg_ini(0)", "0.02"},
    {"Text_ubc_chg_ref(0)", "NULL"},
    {"Text_ubc_chg_LE", "5000"},
    {"Text_ubc_chg_LN", "5000"},
    {"Text_ubc_chg_LZ", "5000"},
    {"Text_ubc_chg_alphas", "5000"},
    {"Text_ubc_chg_min", "0.01"},
    {"Text_ubc_chg_max", "100"},
    {"Text_ubc_chg_bounds_file", ""},
    // Lists with no item chosen show a text of their own.
    {"Combo_UBC_version", "Version 2.1"},
    {"Combo_ubc_res_alpha_method", "Length"},
    {"Combo_ubc_chg_alpha_method", "Length"},
};

// Option groups and the button set at creation.
constexpr std::pair<std::string_view, int32_t> kCreationOptions[] = {
    {"Option_method", 0},         {"Option_ubc_res_initial", 0}, {"Option_ubc_res_ref", 0},
    {"Option_ubc_res_length", 0}, {"Option_ubc_res_wavelet", 0}, {"Option_ubc_res_weight", 0},
    {"Option_ubc_res_bound", 0},  {"Option_ubc_sen_res", 1},     {"Option_ubc_sen_wavelet", 0},
    {"Option_ubc_chg_ini", 0},    {"Option_ubc_chg_ref", 0},     {"Option_ubc_chg_length", 0},
    {"Option_ubc_chg_weight", 0}, {"Option_ubc_chg_bound", 0}};

constexpr std::string_view kCreationLists[] = {
    "Combo_UBC_version",     "Combo_ubc_res_mode",         "Combo_ubc_chg_mode",
    "Combo_ubc_res_wavelet", "Combo_ubc_sen_wavelet",      "Combo_ubc_res_alpha_method",
    "Combo_ubc_chg_alpha_method"};

// The on/off controls, all clear at creation.
constexpr std::string_view kCreationChecks[] = {
    "Option_ubc_res_idisk", "Option_ubc_res_active_cell", "Option_ubc_chg_idisk",
    "Option_ubc_chg_active_cell", "Check_UBC_use_existing_mesh_file"};

constexpr std::string_view kCreatedHidden[] = {
    "Label_ubc_res_alphas",       "Text_ubc_res_alphas",       "Label_ubc_res_fwd_tol",
    "Text_ubc_res_forward_tol",   "Label_ubc_res_fwd_nvectors", "Text_ubc_res_nvectors",
    "Label_ubc_res_fwd_active_cells", "Option_ubc_res_active_cell", "Command_ubc_res_active_cell",
    "Frame_ubc_res_bounds",       "Frame_ubc_chg_version",     "Label_ubc_chg_alphas",
    "Text_ubc_chg_alphas",        "Frame_ubc_chg_bounds"};

}  // namespace

UBC3DPanel::UBC3DPanel() {
  for (std::size_t i = 0; i < kFileSlotTexts.size(); ++i)
    state.texts[control_array_name("Text_ubc_obs", static_cast<int32_t>(i))] = kFileSlotTexts[i];
  for (const auto& [box, text] : kCreationTexts) state.texts[std::string(box)] = text;
  for (const auto& [group, index] : kCreationOptions) state.options[std::string(group)] = index;
  for (const std::string_view list : kCreationLists) state.lists[std::string(list)] = -1;
  for (const std::string_view name : kCreationChecks) state.checks[std::string(name)] = false;
  state.enabled["Check_UBC_use_existing_mesh_file"] = false;
  for (const std::string_view name : kCreatedHidden) state.visible[std::string(name)] = false;
  state.captions["Frame_ubc_res_lengths"] = "Length Scales";
  state.captions["Frame_ubc_chg_lengths"] = "Length Scales";
}

}  // namespace orvex::output
