// The UBC 3-D panel's boxes into the inversion definitions: the numeric rule with its
// defaults, the fields each program version reads, the groups each index reads and the
// kept path of a mesh file chosen in the dialog.
#include "export/output_window_state.h"
#include "export/ubc3d/definition/ubc3d_definitions_unload.h"
#include "support/comma_locale.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>

namespace orvex::output {
namespace {

double single_of(double v) { return static_cast<double>(static_cast<float>(v)); }

struct UnloadNumberCase {
  const char* box;
  const char* text;
  std::function<double(const UBC3DInversionDefinitions&)> field;
  double expected;
};

void PrintTo(const UnloadNumberCase& c, std::ostream* os) {
  *os << c.box << " \"" << c.text << '"';
}

using Defs = UBC3DInversionDefinitions;

class UnloadNumber : public ::testing::TestWithParam<UnloadNumberCase> {};

TEST_P(UnloadNumber, DefaultUnlessAboveZero) {
  const UnloadNumberCase& c = GetParam();
  UBC3DPanelState panel;
  panel.texts[c.box] = c.text;
  Defs d;
  d.UBC_version = 2;
  unload_ubc_dcip3d(0, panel, d);
  EXPECT_EQ(c.field(d), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Ubc3d, UnloadNumber,
    ::testing::Values(
        UnloadNumberCase{"Text_ubc_res_maxit", "0", [](const Defs& d) { return d.ubc_res_maxit; },
                         15},
        UnloadNumberCase{"Text_ubc_res_maxit", "-3", [](const Defs& d) { return d.ubc_res_maxit; },
                         15},
        UnloadNumberCase{"Text_ubc_res_maxit", "abc", [](const Defs& d) { return d.ubc_res_maxit; },
                         15},
        UnloadNumberCase{"Text_ubc_res_maxit", "", [](const Defs& d) { return d.ubc_res_maxit; },
                         15},
        UnloadNumberCase{"Text_ubc_res_maxit", "12.5",
                         [](const Defs& d) { return d.ubc_res_maxit; }, 12},
        UnloadNumberCase{"Text_ubc_res_maxit", "13.5",
                         [](const Defs& d) { return d.ubc_res_maxit; }, 14},
        UnloadNumberCase{"Text_ubc_res_maxit", "12.7",
                         [](const Defs& d) { return d.ubc_res_maxit; }, 13},
        UnloadNumberCase{"Text_ubc_res_maxit", "0.4", [](const Defs& d) { return d.ubc_res_maxit; },
                         0},
        UnloadNumberCase{"Text_ubc_res_maxit", " 20 ",
                         [](const Defs& d) { return d.ubc_res_maxit; }, 20},
        UnloadNumberCase{"Text_ubc_res_maxit", "12,5",
                         [](const Defs& d) { return d.ubc_res_maxit; }, 15},
        // Beyond what a 32-bit field holds: no number for it.
        UnloadNumberCase{"Text_ubc_res_maxit", "1e20",
                         [](const Defs& d) { return d.ubc_res_maxit; }, 15},
        UnloadNumberCase{"Text_ubc_res_LE", "", [](const Defs& d) { return d.ubc_res_LE; }, 100},
        UnloadNumberCase{"Text_ubc_res_LN", "", [](const Defs& d) { return d.ubc_res_LN; }, 100},
        UnloadNumberCase{"Text_ubc_res_LZ", "5000", [](const Defs& d) { return d.ubc_res_LZ; },
                         5000},
        UnloadNumberCase{"Text_ubc_chg_LE", "", [](const Defs& d) { return d.ubc_chg_LE; }, 100},
        UnloadNumberCase{"Text_ubc_chg_LZ", "5000", [](const Defs& d) { return d.ubc_chg_LZ; },
                         5000},
        UnloadNumberCase{"Text_ubc_chg_ref(0)", "NULL",
                         [](const Defs& d) { return d.ubc_chg_ref[0]; }, 1},
        UnloadNumberCase{"Text_ubc_chg_ini(0)", "0.02",
                         [](const Defs& d) { return d.ubc_chg_ini[0]; }, single_of(0.02)},
        UnloadNumberCase{"Text_ubc_res_ini(0)", "",
                         [](const Defs& d) { return d.ubc_res_initial_value[0]; }, 100},
        UnloadNumberCase{"Text_ubc_res_ref(0)", "250",
                         [](const Defs& d) { return d.ubc_res_ref[0]; }, 250},
        UnloadNumberCase{"Text_ubc_res_max", "0", [](const Defs& d) { return d.ubc_res_max; },
                         0.01},
        UnloadNumberCase{"Text_ubc_res_max", "100", [](const Defs& d) { return d.ubc_res_max; },
                         100},
        // Double fields as read, not rounded to single precision.
        UnloadNumberCase{"Text_ubc_res_min", "0.1", [](const Defs& d) { return d.ubc_res_min; },
                         0.1},
        UnloadNumberCase{"Text_ubc_chg_max", "", [](const Defs& d) { return d.ubc_chg_max; }, 0.01},
        UnloadNumberCase{"Text_ubc_res_nvectors", "-1",
                         [](const Defs& d) { return d.ubc_res_nvectors; }, -1},
        UnloadNumberCase{"Text_ubc_res_nvectors", "8",
                         [](const Defs& d) { return d.ubc_res_nvectors; }, 8},
        UnloadNumberCase{"Text_ubc_chg_nvectors", "",
                         [](const Defs& d) { return d.ubc_chg_nvectors; }, -1},
        UnloadNumberCase{"Text_ubc_res_chi", "0.1", [](const Defs& d) { return d.ubc_res_chi; },
                         single_of(0.1)},
        UnloadNumberCase{"Text_ubc_res_alphas", "", [](const Defs& d) { return d.ubc_res_alphas; },
                         single_of(0.00001)},
        UnloadNumberCase{"Text_ubc_res_alphas", "5000",
                         [](const Defs& d) { return d.ubc_res_alphas; }, 5000},
        UnloadNumberCase{"Text_ubc_res_eps", "0.02", [](const Defs& d) { return d.ubc_res_eps; },
                         single_of(0.02)},
        UnloadNumberCase{"Text_ubc_res_tol", "2.5", [](const Defs& d) { return d.ubc_res_tol; }, 2},
        UnloadNumberCase{"Text_ubc_res_forward_tol", "1e-6",
                         [](const Defs& d) { return d.ubc_res_forward_tol; }, single_of(1e-6)},
        UnloadNumberCase{"Text_ubc_chg_forward_tol", "-1",
                         [](const Defs& d) { return d.ubc_chg_forward_tol; }, single_of(0.00001)},
        // Beyond what a single-precision field holds: no number for it.
        UnloadNumberCase{"Text_ubc_res_chi", "1e39", [](const Defs& d) { return d.ubc_res_chi; },
                         1},
        UnloadNumberCase{"Text_ubc_sen_res", "", [](const Defs& d) { return d.ubc_sen_res; }, 100},
        UnloadNumberCase{"Text_ubc_sen_tol", "3", [](const Defs& d) { return d.ubc_sen_tol; }, 3},
        UnloadNumberCase{"Text_ubc_sen_eps", "", [](const Defs& d) { return d.ubc_sen_eps; },
                         single_of(0.01)},
        UnloadNumberCase{"Text_ubc_chg_chi", "2", [](const Defs& d) { return d.ubc_chg_chi; }, 2},
        UnloadNumberCase{"Text_ubc_chg_alphas", "x", [](const Defs& d) { return d.ubc_chg_alphas; },
                         single_of(0.00001)}));

TEST(Ubc3dDefinitionsUnload, NumbersReadTheSameUnderACommaLocale) {
  kestrine::testing::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << comma.missing();
  UBC3DPanelState panel;
  panel.texts["Text_ubc_res_maxit"] = "12.5";
  panel.texts["Text_ubc_res_chi"] = "0.5";
  panel.texts["Text_ubc_res_LE"] = "2,5";
  Defs d;
  unload_ubc_dcip3d(1, panel, d);
  EXPECT_EQ(d.ubc_res_maxit, 12);
  EXPECT_EQ(d.ubc_res_chi, 0.5f);
  EXPECT_EQ(d.ubc_res_LE, 100.0f);
}

// Every field apart from UBC_version holds a value the unload never gives, so whatever
// it touches shows.
Defs earlier_definitions(int32_t version) {
  Defs d;
  d.UBC_version = version;
  for (std::string& f : d.ubc_files) f = "earlier";
  d.method = 1;
  d.ubc_res_maxit = d.ubc_res_mode = d.ubc_res_length = d.ubc_res_alpha_method = 7;
  d.ubc_res_wavelet_option = d.ubc_res_wavelet = d.ubc_res_tol = d.ubc_res_weight = 7;
  d.ubc_res_idisk = d.ubc_res_active_cell_option = d.ubc_res_nvectors = d.ubc_res_bound = 7;
  d.ubc_res_initial_source = d.ubc_res_ref_option = {7, 7};
  d.ubc_res_chi = d.ubc_res_LE = d.ubc_res_LN = d.ubc_res_LZ = d.ubc_res_alphas = 7;
  d.ubc_res_eps = d.ubc_res_forward_tol = 7;
  d.ubc_res_initial_value = d.ubc_res_ref = {7, 7};
  d.ubc_res_min = d.ubc_res_max = 7;
  d.ubc_res_active_cell = d.ubc_res_bounds_file = "earlier";
  d.ubc_sen_res_option = d.ubc_sen_wavelet_option = d.ubc_sen_wavelet = d.ubc_sen_tol = 7;
  d.ubc_sen_res = d.ubc_sen_eps = 7;
  d.ubc_chg_mode = d.ubc_chg_length = d.ubc_chg_alpha_method = d.ubc_chg_weight = 7;
  d.ubc_chg_idisk = d.ubc_chg_active_cell_option = d.ubc_chg_nvectors = d.ubc_chg_bound = 7;
  d.ubc_chg_ini_option = d.ubc_chg_ref_option = {7, 7};
  d.ubc_chg_chi = d.ubc_chg_LE = d.ubc_chg_LN = d.ubc_chg_LZ = d.ubc_chg_alphas = 7;
  d.ubc_chg_forward_tol = 7;
  d.ubc_chg_ini = d.ubc_chg_ref = {7, 7};
  d.ubc_chg_min = d.ubc_chg_max = 7;
  d.ubc_chg_active_cell = d.ubc_chg_bounds_file = "earlier";
  return d;
}

// A panel whose every box holds 3 (the file boxes "box <i>") and whose bound options,
// lists and other options are all set, so that only what the unload reads can change.
UBC3DPanelState full_unload_panel() {
  UBC3DPanelState panel;
  for (const char* box :
       {"Text_ubc_res_maxit",       "Text_ubc_res_chi",         "Text_ubc_res_ini(0)",
        "Text_ubc_res_ref(0)",      "Text_ubc_res_LE",          "Text_ubc_res_LN",
        "Text_ubc_res_LZ",          "Text_ubc_res_alphas",      "Text_ubc_res_tol",
        "Text_ubc_res_eps",         "Text_ubc_res_forward_tol", "Text_ubc_res_nvectors",
        "Text_ubc_res_min",         "Text_ubc_res_max",         "Text_ubc_sen_res",
        "Text_ubc_sen_tol",         "Text_ubc_sen_eps",         "Text_ubc_chg_chi",
        "Text_ubc_chg_ini(0)",      "Text_ubc_chg_ref(0)",      "Text_ubc_chg_LE",
        "Text_ubc_chg_LN",          "Text_ubc_chg_LZ",          "Text_ubc_chg_alphas",
        "Text_ubc_chg_forward_tol", "Text_ubc_chg_nvectors",    "Text_ubc_chg_min",
        "Text_ubc_chg_max",         "Text_ubc_res_ini(1)",      "Text_ubc_chg_ref(1)"})
    panel.texts[box] = "3";
  for (int32_t i = 0; i < 15; ++i) panel.set_text("Text_ubc_obs", i, "box " + std::to_string(i));
  panel.texts["Text_ubc_res_active_cell"] = "res cells";
  panel.texts["Text_ubc_chg_active_cell"] = "chg cells";
  panel.texts["Text_ubc_res_bounds_file"] = panel.texts["Text_ubc_chg_bounds_file"] = "typed";
  panel.options = {{"Option_ubc_res_bound", 1},  {"Option_ubc_chg_bound", 2},
                   {"Option_method", 0},         {"Option_ubc_res_weight", 1},
                   {"Option_ubc_res_length", 1}, {"Option_ubc_chg_ini", 1}};
  panel.lists = {{"Combo_UBC_version", 0}, {"Combo_ubc_res_mode", 1}, {"Combo_ubc_res_wavelet", 3}};
  return panel;
}

// What reading each group of full_unload_panel() gives, field by field as the table of
// the definitions says.
void expect_files_read(Defs& d, std::initializer_list<int32_t> entries) {
  for (int32_t i : entries) d.ubc_files[static_cast<size_t>(i)] = "box " + std::to_string(i);
}

// The fields of later program versions that the two inversions have alike.
struct UnloadVersionFields {
  float& forward_tol;
  int32_t &nvectors, &bound;
  std::string& active_cell;
  double &min, &max;
};

void expect_version_fields_read(int32_t version, const UnloadVersionFields& f,
                                const std::string& active_cell, int32_t bound) {
  if (version > 0) {
    f.forward_tol = 3;
    f.nvectors = 3;
    f.active_cell = active_cell;
  }
  if (version > 1) {
    f.bound = bound;
    f.min = f.max = 3;
  }
}

void expect_resistivity_read(Defs& d) {
  expect_files_read(d, {0, 3, 5, 7, 9, 11});
  d.ubc_res_maxit = d.ubc_res_tol = 3;
  d.ubc_res_chi = d.ubc_res_initial_value[0] = d.ubc_res_ref[0] = 3;
  d.ubc_res_LE = d.ubc_res_LN = d.ubc_res_LZ = d.ubc_res_alphas = d.ubc_res_eps = 3;
  expect_version_fields_read(d.UBC_version,
                             {d.ubc_res_forward_tol, d.ubc_res_nvectors, d.ubc_res_bound,
                              d.ubc_res_active_cell, d.ubc_res_min, d.ubc_res_max},
                             "res cells", 1);
}

void expect_sensitivity_read(Defs& d) {
  expect_files_read(d, {1, 4, 6, 13});
  d.ubc_sen_res = d.ubc_sen_eps = 3;
  d.ubc_sen_tol = 3;
}

void expect_chargeability_read(Defs& d) {
  expect_files_read(d, {2, 8, 10, 12, 14});
  d.ubc_chg_chi = d.ubc_chg_ini[0] = d.ubc_chg_ref[0] = 3;
  d.ubc_chg_LE = d.ubc_chg_LN = d.ubc_chg_LZ = d.ubc_chg_alphas = 3;
  expect_version_fields_read(d.UBC_version,
                             {d.ubc_chg_forward_tol, d.ubc_chg_nvectors, d.ubc_chg_bound,
                              d.ubc_chg_active_cell, d.ubc_chg_min, d.ubc_chg_max},
                             "chg cells", 2);
}

struct UnloadGroupsCase {
  int16_t index;
  int32_t version;
  bool sensitivity, chargeability;  // the resistivity group is always read
};

class UnloadGroups : public ::testing::TestWithParam<UnloadGroupsCase> {};

TEST_P(UnloadGroups, ReadsTheGroupsOfTheIndexAndTheVersion) {
  const UnloadGroupsCase& c = GetParam();
  Defs d = earlier_definitions(c.version);
  Defs expected = d;
  expect_resistivity_read(expected);
  if (c.sensitivity) expect_sensitivity_read(expected);
  if (c.chargeability) expect_chargeability_read(expected);
  unload_ubc_dcip3d(c.index, full_unload_panel(), d);
  EXPECT_EQ(d, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Ubc3d, UnloadGroups,
    ::testing::Values(UnloadGroupsCase{1, 2, false, false}, UnloadGroupsCase{2, 2, true, false},
                      UnloadGroupsCase{0, 2, true, true}, UnloadGroupsCase{3, 2, false, true},
                      UnloadGroupsCase{-1, 2, false, true}, UnloadGroupsCase{0, 0, true, true},
                      UnloadGroupsCase{0, 1, true, true}, UnloadGroupsCase{1, 0, false, false},
                      UnloadGroupsCase{0, 3, true, true}),
    [](const ::testing::TestParamInfo<UnloadGroupsCase>& param_info) {
      const int index = param_info.param.index;
      return "Index" + std::string(index < 0 ? "Minus" : "") +
             std::to_string(index < 0 ? -index : index) + "Version" +
             std::to_string(param_info.param.version);
    });

TEST(Ubc3dDefinitionsUnload, BoundOptionGivesTheBoundKind) {
  const std::pair<int32_t, int32_t> cases[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 0}};
  for (const auto& [selected, bound] : cases) {
    UBC3DPanelState panel;
    if (selected >= 0)
      panel.options = {{"Option_ubc_res_bound", selected}, {"Option_ubc_chg_bound", selected}};
    Defs d;
    d.UBC_version = 2;
    d.ubc_res_bound = d.ubc_chg_bound = 9;
    unload_ubc_dcip3d(0, panel, d);
    EXPECT_EQ(d.ubc_res_bound, bound) << "selected " << selected;
    EXPECT_EQ(d.ubc_chg_bound, bound) << "selected " << selected;
  }
}

TEST(Ubc3dDefinitionsUnload, MeshFileChosenInTheDialogKeepsItsPath) {
  kestrine::testing::ScratchFolder folder;
  const std::string chosen = (folder / "site.mesh").string();
  std::ofstream(chosen) << "4 4 4\n";
  const std::string gone = (folder / "gone.mesh").string();

  struct MeshPathCase {
    std::string stored, shown, expected;
  };
  const MeshPathCase cases[] = {
      {chosen, "site.mesh", chosen},
      {chosen, "other.mesh", "other.mesh"},  // another name typed in the box
      {chosen, "SITE.MESH", "SITE.MESH"},
      {gone, "gone.mesh", "gone.mesh"},  // the chosen file is no longer there
      {"", "", ""},
      {"", "site.mesh", "site.mesh"},
  };
  for (const MeshPathCase& c : cases) {
    UBC3DPanelState panel;
    panel.set_text("Text_ubc_obs", 3, c.shown);
    panel.set_text("Text_ubc_obs", 4, "second");
    Defs& d = output_window_state().ubc3d_definitions;
    d.ubc_files[3] = c.stored;
    unload_ubc_dcip3d(0, panel);
    EXPECT_EQ(d.ubc_files[3], c.expected) << c.stored << " shown as " << c.shown;
    EXPECT_EQ(d.ubc_files[4], "second");
  }
}

}  // namespace
}  // namespace orvex::output
