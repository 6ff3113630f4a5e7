#include "export/ubc3d/definition/ubc3d_definitions_unload.h"

#include "base/numbers.h"
#include "export/output_window_state.h"
#include "paths/path_names.h"
#include "util/numbers/entry_number.h"

#include <cstddef>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace orvex::output {

namespace {

constexpr std::string_view kFileBox = "Text_ubc_obs";

// The panel's boxes into one record by the numeric rule: the default first, the box's
// value instead when it is a number above zero that the field can hold. A value beyond
// a field's range counts as no number, as a word does.
// The fields the resistivity and the IP inversion have alike; their boxes are named
// "Text_ubc_<group>_<field>" and their bound options "Option_ubc_<group>_bound".
struct InversionFields {
  std::string_view group;
  float model_default;  // of the initial and the reference model
  float &chi, &ini, &ref, &LE, &LN, &LZ, &alphas, &forward_tol;
  int32_t &nvectors, &bound;
  std::string& active_cell;
  double &min, &max;
};

class DefinitionsUnload {
 public:
  DefinitionsUnload(const UBC3DPanelState& panel, UBC3DInversionDefinitions& d)
      : panel_(panel), d_(d) {}

  void whole(int32_t& field, std::string_view box, int32_t fallback) const {
    field = fallback;
    const std::optional<double> v = positive(box);
    if (v && kestrine::base::round_half_even(*v) <= std::numeric_limits<int32_t>::max())
      field = kestrine::base::round_half_even_to_int32(*v);
  }
  void single(float& field, std::string_view box, float fallback) const {
    field = fallback;
    const std::optional<double> v = positive(box);
    if (v && *v <= std::numeric_limits<float>::max()) field = static_cast<float>(*v);
  }
  void real(double& field, std::string_view box, double fallback) const {
    field = fallback;
    if (const std::optional<double> v = positive(box)) field = *v;
  }
  void files(std::initializer_list<int32_t> entries) const {
    for (const int32_t i : entries) d_.ubc_files[static_cast<size_t>(i)] = panel_.text(kFileBox, i);
  }
  // 1 "Value", 2 "File", else 0 "None".
  int32_t bound(std::string_view group) const {
    if (panel_.option_selected(group, 1)) return 1;
    return panel_.option_selected(group, 2) ? 2 : 0;
  }

  // A mesh file chosen in the dialog keeps its full path while the box still shows its
  // name and the file is there, so that an existing mesh can be copied from it.
  void mesh_file() const {
    std::string& stored = d_.ubc_files[3];
    const std::string shown = panel_.text(kFileBox, 3);
    const bool keep = !stored.empty() && kestrine::paths::file_name_of_path(stored) == shown &&
                      !kestrine::paths::file_exists(stored).empty();
    if (!keep) stored = shown;
  }

  void resistivity() const {
    files({0});
    mesh_file();
    files({5, 7, 9, 11});
    whole(d_.ubc_res_maxit, "Text_ubc_res_maxit", 15);
    whole(d_.ubc_res_tol, "Text_ubc_res_tol", 1);
    single(d_.ubc_res_eps, "Text_ubc_res_eps", 0.01f);
    inversion({"res", 100.0f, d_.ubc_res_chi, d_.ubc_res_initial_value[0], d_.ubc_res_ref[0],
               d_.ubc_res_LE, d_.ubc_res_LN, d_.ubc_res_LZ, d_.ubc_res_alphas,
               d_.ubc_res_forward_tol, d_.ubc_res_nvectors, d_.ubc_res_bound,
               d_.ubc_res_active_cell, d_.ubc_res_min, d_.ubc_res_max});
  }

  void sensitivity() const {
    files({1, 4, 6, 13});
    single(d_.ubc_sen_res, "Text_ubc_sen_res", 100.0f);
    whole(d_.ubc_sen_tol, "Text_ubc_sen_tol", 1);
    single(d_.ubc_sen_eps, "Text_ubc_sen_eps", 0.01f);
  }

  void chargeability() const {
    files({2, 8, 10, 12, 14});
    inversion({"chg", 1.0f, d_.ubc_chg_chi, d_.ubc_chg_ini[0], d_.ubc_chg_ref[0], d_.ubc_chg_LE,
               d_.ubc_chg_LN, d_.ubc_chg_LZ, d_.ubc_chg_alphas, d_.ubc_chg_forward_tol,
               d_.ubc_chg_nvectors, d_.ubc_chg_bound, d_.ubc_chg_active_cell, d_.ubc_chg_min,
               d_.ubc_chg_max});
  }

 private:
  static std::string box(const InversionFields& f, std::string_view field) {
    return "Text_ubc_" + std::string(f.group) + "_" + std::string(field);
  }

  // The fields of later program versions are read only when UBC_version reaches them.
  void inversion(const InversionFields& f) const {
    single(f.chi, box(f, "chi"), 1.0f);
    single(f.ini, box(f, "ini(0)"), f.model_default);
    single(f.ref, box(f, "ref(0)"), f.model_default);
    single(f.LE, box(f, "LE"), 100.0f);
    single(f.LN, box(f, "LN"), 100.0f);
    single(f.LZ, box(f, "LZ"), 100.0f);
    single(f.alphas, box(f, "alphas"), 0.00001f);
    if (d_.UBC_version < 1) return;
    single(f.forward_tol, box(f, "forward_tol"), 0.00001f);
    whole(f.nvectors, box(f, "nvectors"), -1);
    f.active_cell = panel_.text(box(f, "active_cell"));
    if (d_.UBC_version < 2) return;
    f.bound = bound("Option_ubc_" + std::string(f.group) + "_bound");
    real(f.min, box(f, "min"), 0.01);
    real(f.max, box(f, "max"), 0.01);
  }

  // The box's number when it is one and above zero.
  std::optional<double> positive(std::string_view box) const {
    const std::optional<double> v = util::entry_number(panel_.text(box));
    if (v && *v > 0) return v;
    return std::nullopt;
  }

  const UBC3DPanelState& panel_;
  UBC3DInversionDefinitions& d_;
};

}  // namespace

void unload_ubc_dcip3d(int16_t index, const UBC3DPanelState& panel,
                       UBC3DInversionDefinitions& definitions) {
  const DefinitionsUnload unload(panel, definitions);
  unload.resistivity();
  if (index == 1) return;
  if (index == 0 || index == 2) unload.sensitivity();
  if (index == 2) return;
  unload.chargeability();
}

void unload_ubc_dcip3d(int16_t index, const UBC3DPanelState& panel) {
  unload_ubc_dcip3d(index, panel, output_window_state().ubc3d_definitions);
}

}  // namespace orvex::output
