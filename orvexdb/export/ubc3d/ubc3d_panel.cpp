#include "export/ubc3d/ubc3d_panel.h"

#include "base/text.h"
#include "export/output_window_state.h"
#include "export/ubc3d/definition/ubc3d_definitions_load.h"
#include "export/ubc3d/definition/ubc3d_definitions_unload.h"
#include "paths/kept_folder.h"
#include "paths/path_names.h"
#include "util/numbers/locale_numbers.h"
#include "util/numbers/number_format.h"
#include "util/runtime/file_dialogs.h"
#include "view/control_event_guard.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <string_view>
#include <utility>

namespace orvex::output {

namespace {

// The default text of each file slot (the boxes Text_ubc_obs(0..14)).
constexpr std::array<std::string_view, 15> kFileSlotTexts = {
    "v3d.obs", "chg3d.obs", "chg3d.obs", "3dip.mesh", "3dip.mesh", "NULL",        "NULL",       "",
    "",        "",          "",          "",          "",          "dcinv3d.con", "ipinv3d.mtx"};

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
    "Combo_UBC_version",         "Combo_ubc_res_mode",    "Combo_ubc_chg_mode",
    "Combo_ubc_res_wavelet",     "Combo_ubc_sen_wavelet", "Combo_ubc_res_alpha_method",
    "Combo_ubc_chg_alpha_method"};

// The on/off controls, all clear at creation.
constexpr std::string_view kCreationChecks[] = {
    "Option_ubc_res_idisk", "Option_ubc_res_active_cell", "Option_ubc_chg_idisk",
    "Option_ubc_chg_active_cell", "Check_UBC_use_existing_mesh_file"};

constexpr std::string_view kCreatedHidden[] = {"Label_ubc_res_alphas",
                                               "Text_ubc_res_alphas",
                                               "Label_ubc_res_fwd_tol",
                                               "Text_ubc_res_forward_tol",
                                               "Label_ubc_res_fwd_nvectors",
                                               "Text_ubc_res_nvectors",
                                               "Label_ubc_res_fwd_active_cells",
                                               "Option_ubc_res_active_cell",
                                               "Command_ubc_res_active_cell",
                                               "Frame_ubc_res_bounds",
                                               "Frame_ubc_chg_version",
                                               "Label_ubc_chg_alphas",
                                               "Text_ubc_chg_alphas",
                                               "Frame_ubc_chg_bounds"};

using Definitions = UBC3DInversionDefinitions;
using Field = int32_t& (*)(Definitions&);

// The option groups and lists whose handler stores the chosen index.
constexpr std::pair<std::string_view, Field> kStoredChoices[] = {
    {"Option_method", +[](Definitions& d) -> int32_t& { return d.method; }},
    {"Option_ubc_res_initial",
     +[](Definitions& d) -> int32_t& { return d.ubc_res_initial_source[0]; }},
    {"Option_ubc_res_ref", +[](Definitions& d) -> int32_t& { return d.ubc_res_ref_option[0]; }},
    {"Option_ubc_chg_ini", +[](Definitions& d) -> int32_t& { return d.ubc_chg_ini_option[0]; }},
    {"Option_ubc_chg_ref", +[](Definitions& d) -> int32_t& { return d.ubc_chg_ref_option[0]; }},
    {"Option_ubc_sen_res", +[](Definitions& d) -> int32_t& { return d.ubc_sen_res_option; }},
    {"Option_ubc_res_length", +[](Definitions& d) -> int32_t& { return d.ubc_res_length; }},
    {"Option_ubc_chg_length", +[](Definitions& d) -> int32_t& { return d.ubc_chg_length; }},
    {"Option_ubc_res_weight", +[](Definitions& d) -> int32_t& { return d.ubc_res_weight; }},
    {"Option_ubc_chg_weight", +[](Definitions& d) -> int32_t& { return d.ubc_chg_weight; }},
    {"Option_ubc_res_wavelet",
     +[](Definitions& d) -> int32_t& { return d.ubc_res_wavelet_option; }},
    {"Option_ubc_sen_wavelet",
     +[](Definitions& d) -> int32_t& { return d.ubc_sen_wavelet_option; }},
    {"Combo_ubc_res_mode", +[](Definitions& d) -> int32_t& { return d.ubc_res_mode; }},
    {"Combo_ubc_chg_mode", +[](Definitions& d) -> int32_t& { return d.ubc_chg_mode; }},
    {"Combo_ubc_res_wavelet", +[](Definitions& d) -> int32_t& { return d.ubc_res_wavelet; }},
    {"Combo_ubc_sen_wavelet", +[](Definitions& d) -> int32_t& { return d.ubc_sen_wavelet; }},
};

// The on/off controls: each stores 1 when it is on after the click, else 0. The idisk
// and active-cell controls of a frame are independent of each other.
constexpr std::pair<std::string_view, Field> kStoredSwitches[] = {
    {"Option_ubc_res_idisk", +[](Definitions& d) -> int32_t& { return d.ubc_res_idisk; }},
    {"Option_ubc_chg_idisk", +[](Definitions& d) -> int32_t& { return d.ubc_chg_idisk; }},
    {"Option_ubc_res_active_cell",
     +[](Definitions& d) -> int32_t& { return d.ubc_res_active_cell_option; }},
    {"Option_ubc_chg_active_cell",
     +[](Definitions& d) -> int32_t& { return d.ubc_chg_active_cell_option; }},
};

struct ReciprocalPair {
  std::string_view edited, partner, pattern;
  bool copy_words;
};

// The resistivity and conductivity boxes of the 3-D panel (element 0 of the arrays
// shared with the 2-D boxes).
constexpr ReciprocalPair kReciprocalPairs[] = {
    {"Text_ubc_res_ini(0)", "Text_ubc_res_ini_con(0)", "0.0000", true},
    {"Text_ubc_res_ini_con(0)", "Text_ubc_res_ini(0)", "0.0", true},
    {"Text_ubc_res_ref(0)", "Text_ubc_res_ref_con(0)", "0.0000", true},
    {"Text_ubc_res_ref_con(0)", "Text_ubc_res_ref(0)", "0.0", true},
    {"Text_ubc_sen_res", "Text_ubc_sen_res_con", "0.0000", false},
    {"Text_ubc_sen_res_con", "Text_ubc_sen_res", "0.0000", false},
};

struct SlotDialog {
  std::string_view title, filter;
};

constexpr std::string_view kDataFilter = "Data Files (*.obs)|*.obs|All files (*.*)|*.*";
constexpr std::string_view kMeshFilter =
    "Mesh Files (*.mesh,*.msh)|*.mesh;*.msh|All files (*.*)|*.*";
constexpr std::string_view kTopoFilter =
    "Topo Files (*.dat,*.xyz,*.idx)|*.dat;*.xyz;*.idx|All files (*.*)|*.*";
constexpr std::string_view kConFilter = "Initial model Files (*.con)|*.con|All files (*.*)|*.*";
constexpr std::string_view kChgFilter = "Initial model Files (*.chg)|*.chg|All files (*.*)|*.*";
constexpr std::string_view kWeightFilter = "Weight Files (*.dat)|*.dat|All files (*.*)|*.*";

constexpr std::array<SlotDialog, 15> kSlotDialogs = {{
    {"Specify DC inversion observed data file", kDataFilter},
    {"Specify IP inversion observed data file", kDataFilter},
    {"Specify IP inversion observed data file", kDataFilter},
    {"Specify inversion mesh file", kMeshFilter},
    {"Specify inversion mesh file", kMeshFilter},
    {"Specify inversion topo file", kTopoFilter},
    {"Specify inversion topo file", kTopoFilter},
    {"Specify DC inversion initial model file", kConFilter},
    {"Specify IP inversion initial model file", kChgFilter},
    {"Specify DC inversion reference model file", kConFilter},
    {"Specify IP inversion reference model file", kChgFilter},
    {"Specify DC inversion weighting matrix file", kWeightFilter},
    {"Specify IP inversion weighting matrix file", kWeightFilter},
    {"Specify conductivity model file for IPSEN3D calculation",
     "Conductivity model Files (*.con)|*.con|All files (*.*)|*.*"},
    {"Specify Sensitivity Matrix", "Sensitivity Matrix Files (*.mtx)|*.mtx|All files (*.*)|*.*"},
}};

struct SingleFile {
  std::string_view box, title, filter;
  std::string Definitions::*field;
};

constexpr SingleFile kSingleFiles[] = {
    {"Text_ubc_res_active_cell", "Specify the active cell file", "Active Cell Files (*.*)|*.*",
     &Definitions::ubc_res_active_cell},
    {"Text_ubc_chg_active_cell", "Specify the active cell file", "Active Cell Files (*.*)|*.*",
     &Definitions::ubc_chg_active_cell},
    {"Text_ubc_res_bounds_file", "Specify the conductivity model bounds file",
     "Conductivity model bounds Files (*.*)|*.*", &Definitions::ubc_res_bounds_file},
    {"Text_ubc_chg_bounds_file", "Specify the chargeability model bounds file",
     "Chargeability model bounds Files (*.*)|*.*", &Definitions::ubc_chg_bounds_file},
};

// The slot that shows the same file for the other run; -1 when none does.
int32_t partner_slot(int32_t slot) {
  switch (slot) {
    case 1:
      return 2;
    case 2:
      return 1;
    case 3:
      return 4;
    case 4:
      return 3;
    case 5:
      return 6;
    case 6:
      return 5;
    default:
      return -1;
  }
}

// The slot of a "Text_ubc_obs(i)" name; -1 for any other control.
int32_t file_slot(std::string_view control) {
  constexpr std::string_view lead = "Text_ubc_obs(";
  if (!control.starts_with(lead) || !control.ends_with(')')) return -1;
  const std::string_view digits = control.substr(lead.size(), control.size() - lead.size() - 1);
  int32_t slot = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return -1;
    slot = slot * 10 + (c - '0');
  }
  return !digits.empty() && slot < 15 ? slot : -1;
}

// The controls that only versions 2.1 and 2.5 show; the "Smallest" pairs follow their
// alpha method besides.
constexpr std::string_view kVersionControls[] = {
    "Label_ubc_res_alpha_method", "Combo_ubc_res_alpha_method",     "Option_ubc_res_idisk",
    "Label_ubc_res_fwd_tol",      "Text_ubc_res_forward_tol",       "Label_ubc_res_fwd_nvectors",
    "Text_ubc_res_nvectors",      "Label_ubc_res_fwd_active_cells", "Option_ubc_res_active_cell",
    "Text_ubc_res_active_cell",   "Command_ubc_res_active_cell",    "Frame_ubc_chg_version",
    "Label_ubc_chg_alpha_method", "Combo_ubc_chg_alpha_method",     "Option_ubc_chg_idisk",
    "Frame_ubc_res_bounds"};

constexpr std::string_view kUseExistingMesh = "Check_UBC_use_existing_mesh_file";

}  // namespace

std::optional<std::string> reciprocal_partner_text(std::string_view edited,
                                                   std::string_view pattern, bool copy_words) {
  if (util::is_numeric(edited)) {
    const std::optional<double> x = util::locale_number(edited);
    if (!x || !(*x > 0)) return std::nullopt;
    const double reciprocal = 1.0 / *x;
    // A value too small to have a reciprocal leaves the partner as it is.
    if (!std::isfinite(reciprocal)) return std::nullopt;
    return util::format_pattern(reciprocal, pattern);
  }
  const std::string_view trimmed = kestrine::base::trim_blanks(edited);
  if (copy_words && !trimmed.empty() &&
      std::toupper(static_cast<unsigned char>(trimmed.front())) == 'N')
    return std::string(edited);
  return std::nullopt;
}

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
  bind();
}

UBC3DPanel::UBC3DPanel(const UBC3DPanel& other) : state(other.state) { bind(); }

UBC3DPanel& UBC3DPanel::operator=(const UBC3DPanel& other) {
  state = other.state;
  bind();
  return *this;
}

void UBC3DPanel::bind() {
  state.changed = [this](std::string_view control) { control_changed(control); };
}

UBC3DInversionDefinitions& UBC3DPanel::definitions() const {
  return output_window_state().ubc3d_definitions;
}

void UBC3DPanel::control_changed(std::string_view control) {
  Definitions& d = definitions();
  if (text_changed(control)) return;
  for (const auto& [name, field] : kStoredChoices)
    if (control == name) {
      const auto option = state.options.find(name);
      field(d) = control.starts_with("Combo_")
                     ? state.list_index(name)
                     : (option == state.options.end() ? -1 : option->second);
      return;
    }
  for (const auto& [name, field] : kStoredSwitches)
    if (control == name) {
      field(d) = state.is_checked(name) ? 1 : 0;
      return;
    }
  if (control == "Combo_UBC_version") version_click();
  if (control == "Combo_ubc_res_alpha_method") alpha_method_click(true);
  if (control == "Combo_ubc_chg_alpha_method") alpha_method_click(false);
}

// The Change handlers: partner slots and reciprocal values, held while the panel writes
// its own boxes. True when the control is one of the panel's boxes.
bool UBC3DPanel::text_changed(std::string_view box) {
  const int32_t slot = file_slot(box);
  const ReciprocalPair* pair = nullptr;
  for (const ReciprocalPair& p : kReciprocalPairs)
    if (box == p.edited) pair = &p;
  if (slot < 0 && pair == nullptr) return box.starts_with("Text_");
  if (view::view_state().control_event_guard) return true;
  if (slot >= 0) {
    const int32_t partner = partner_slot(slot);
    if (partner < 0) return true;
    const view::ControlEventGuardScope guard;
    state.set_text("Text_ubc_obs", partner, state.text(box));
    return true;
  }
  const std::optional<std::string> partner_text =
      reciprocal_partner_text(state.text(box), pair->pattern, pair->copy_words);
  if (!partner_text) return true;
  const view::ControlEventGuardScope guard;
  state.set_text(pair->partner, *partner_text);
  return true;
}

void UBC3DPanel::version_click() {
  Definitions& d = definitions();
  const int32_t index = state.list_index("Combo_UBC_version");
  const bool v20 = index == 0;
  const std::string caption = v20 ? "Length Scales" : "Length/Alpha Scales";
  state.captions["Frame_ubc_res_lengths"] = caption;
  state.captions["Frame_ubc_chg_lengths"] = caption;
  for (const std::string_view name : kVersionControls) state.set_visible(name, !v20);
  const bool res_alpha = !v20 && d.ubc_res_alpha_method == 1;
  const bool chg_alpha = !v20 && d.ubc_chg_alpha_method == 1;
  state.set_visible("Label_ubc_res_alphas", res_alpha);
  state.set_visible("Text_ubc_res_alphas", res_alpha);
  state.set_visible("Label_ubc_chg_alphas", chg_alpha);
  state.set_visible("Text_ubc_chg_alphas", chg_alpha);
  d.UBC_version = index < 0 ? 1 : index;
}

void UBC3DPanel::alpha_method_click(bool resistivity) {
  const std::string_view list =
      resistivity ? "Combo_ubc_res_alpha_method" : "Combo_ubc_chg_alpha_method";
  const int32_t index = state.list_index(list);
  (resistivity ? definitions().ubc_res_alpha_method : definitions().ubc_chg_alpha_method) = index;
  const std::string_view label = resistivity ? "Label_ubc_res_alphas" : "Label_ubc_chg_alphas";
  const std::string_view box = resistivity ? "Text_ubc_res_alphas" : "Text_ubc_chg_alphas";
  state.set_visible(label, index == 1);
  state.set_visible(box, index == 1);
}

namespace {

// The open dialog for one file with the folder kept; the chosen full path, or none when
// the user cancelled.
std::optional<std::string> chosen_file(std::string_view title, std::string_view filter) {
  const kestrine::paths::KeptFolder folder;
  std::string path;
  int32_t status = 1;
  util::show_open_file_dialog(path, filter, title, 0, status);
  if (status != 0) return std::nullopt;
  return path;
}

}  // namespace

void UBC3DPanel::choose_slot_file(int32_t slot) {
  if (slot < 0 || slot >= static_cast<int32_t>(kSlotDialogs.size())) return;
  const SlotDialog& dialog = kSlotDialogs[static_cast<std::size_t>(slot)];
  const std::optional<std::string> path = chosen_file(dialog.title, dialog.filter);
  if (!path) return;
  const view::ControlEventGuardScope guard;
  Definitions& d = definitions();
  d.ubc_files[static_cast<std::size_t>(slot)] = *path;
  const std::string name = kestrine::paths::file_name_of_path(*path);
  state.set_text("Text_ubc_obs", slot, name);
  if (const int32_t partner = partner_slot(slot); partner >= 0)
    state.set_text("Text_ubc_obs", partner, name);
  if (slot == 3) {
    const bool exists = !kestrine::paths::file_exists(d.ubc_files[3]).empty();
    state.set_enabled(kUseExistingMesh, exists);
    state.set_check(kUseExistingMesh, exists);
  }
}

void UBC3DPanel::choose_single_file(std::string_view box) {
  for (const SingleFile& file : kSingleFiles) {
    if (box != file.box) continue;
    const std::optional<std::string> path = chosen_file(file.title, file.filter);
    if (!path) return;
    const view::ControlEventGuardScope guard;
    definitions().*file.field = *path;
    state.set_text(box, kestrine::paths::file_name_of_path(*path));
    return;
  }
}

void UBC3DPanel::window_load() {
  Definitions& d = definitions();
  const bool first_opening = d == Definitions{};
  state.set_list_index("Combo_ubc_res_mode", 0);
  state.set_list_index("Combo_ubc_chg_mode", 0);
  d.ubc_sen_res_option = 1;
  state.select_option("Option_ubc_sen_res", 1);
  d.ubc_files[13] = "dcinv3d.con";
  state.set_text("Text_ubc_obs", 13, "dcinv3d.con");
  if (!first_opening) {
    load_ubc_dcip3d(0, state, d);
    return;
  }
  // The definitions start as the new panel shows them: its texts, its set buttons and
  // switches, and "Version 2.1" for the version list that has no choice yet.
  d.UBC_version = 1;
  unload_ubc_dcip3d(0, state, d);
  for (const auto& [name, field] : kStoredChoices)
    if (name.starts_with("Option_")) field(d) = state.options.at(std::string(name));
  for (const auto& [name, field] : kStoredSwitches) field(d) = state.is_checked(name) ? 1 : 0;
}

}  // namespace orvex::output
