// The UBC 3-D inversion definitions into the panel: the parts each menu index loads,
// the number forms and defaults, the list fallbacks, the mesh file check and the
// change handling that runs for each control set.
#include "export/output_window_state.h"
#include "export/ubc3d/definition/ubc3d_definitions_load.h"
#include "export/ubc3d/definition/ubc3d_definitions_unload.h"
#include "support/comma_locale.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace orvex::output {
namespace {

// Definitions with a value in every field the load shows.
UBC3DInversionDefinitions load_test_definitions() {
  UBC3DInversionDefinitions d;
  for (size_t i = 0; i < d.ubc_files.size(); ++i)
    d.ubc_files[i] = "/runs/file" + std::to_string(i) + ".dat";
  d.ubc_res_chi = 1.5f;
  d.ubc_chg_chi = 1.5f;
  d.ubc_res_initial_value[0] = 250;
  d.ubc_res_ref[0] = 250;
  d.ubc_chg_ini[0] = 0.5f;
  d.ubc_chg_ref[0] = 0.04f;
  d.ubc_res_forward_tol = 0.00001f;
  d.ubc_chg_forward_tol = 0;
  d.ubc_res_maxit = 20;
  d.ubc_res_mode = 2;
  d.ubc_chg_mode = 7;
  d.ubc_res_wavelet = 12;
  d.ubc_sen_wavelet = 3;
  d.ubc_res_alphas = 0;
  d.ubc_chg_alphas = 0;
  d.ubc_res_bound = 2;
  d.ubc_chg_bound = 5;
  d.ubc_res_min = 0.01;
  d.ubc_res_max = 2.5;
  d.UBC_version = -3;
  d.method = 1;
  d.ubc_res_idisk = 1;
  d.ubc_res_active_cell = "active.txt";
  d.ubc_sen_res = 0;
  return d;
}

struct LoadShownCase {
  const char* control;
  const char* shown;
};

TEST(Ubc3dLoad, NumbersShowInTheirFormsOrDefaults) {
  UBC3DInversionDefinitions d = load_test_definitions();
  UBC3DPanelState panel;
  load_ubc_dcip3d(0, panel, d);
  const LoadShownCase cases[] = {
      {"Text_ubc_res_chi", "1.5000"},
      {"Text_ubc_chg_chi", "1.50"},
      {"Text_ubc_res_ref(0)", "250.0"},
      {"Text_ubc_res_ini(0)", "250.00"},
      {"Text_ubc_chg_ini(0)", "0.50"},
      {"Text_ubc_chg_ref(0)", "0.04"},
      {"Text_ubc_res_forward_tol", "1.0000e-05"},
      {"Text_ubc_chg_forward_tol", "1.e-5"},
      {"Text_ubc_res_maxit", "20"},
      {"Text_ubc_res_tol", "1"},
      {"Text_ubc_res_nvectors", "-1"},
      {"Text_ubc_res_eps", "0.01"},
      {"Text_ubc_res_LE", "100"},
      {"Text_ubc_sen_res", "100"},
      {"Text_ubc_res_alphas", "0.0001"},
      {"Text_ubc_chg_alphas", "0.0001"},
      {"Text_ubc_res_min", "0.0100"},
      {"Text_ubc_res_max", "2.50"},
      {"Text_ubc_chg_min", "0.00"},
      {"Text_ubc_res_active_cell", "active.txt"},
      {"Text_ubc_obs(0)", "file0.dat"},
      {"Text_ubc_obs(14)", "file14.dat"},
  };
  for (const LoadShownCase& c : cases) EXPECT_EQ(panel.text(c.control), c.shown) << c.control;
  // The IP smallest length scale is stored as shown; the resistivity one is not.
  EXPECT_EQ(d.ubc_chg_alphas, 0.0001f);
  EXPECT_EQ(d.ubc_res_alphas, 0.0f);
}

TEST(Ubc3dLoad, ListsAndOptionsTakeTheirFallbacks) {
  UBC3DInversionDefinitions d = load_test_definitions();
  UBC3DPanelState panel;
  load_ubc_dcip3d(0, panel, d);
  EXPECT_EQ(panel.list_index("Combo_ubc_res_mode"), 2);
  EXPECT_EQ(panel.list_index("Combo_ubc_chg_mode"), 0);
  EXPECT_EQ(panel.list_index("Combo_ubc_res_wavelet"), 1);
  EXPECT_EQ(panel.list_index("Combo_ubc_sen_wavelet"), 3);
  EXPECT_EQ(panel.list_index("Combo_UBC_version"), 0);
  EXPECT_EQ(panel.list_index("Combo_ubc_res_alpha_method"), 0);
  EXPECT_TRUE(panel.option_selected("Option_method", 1));
  EXPECT_TRUE(panel.option_selected("Option_ubc_res_bound", 2));
  EXPECT_TRUE(panel.option_selected("Option_ubc_chg_bound", 0));
  EXPECT_TRUE(panel.option_selected("Option_ubc_res_initial", 0));
  EXPECT_TRUE(panel.is_checked("Option_ubc_res_idisk"));
  EXPECT_FALSE(panel.is_checked("Option_ubc_chg_active_cell"));
}

TEST(Ubc3dLoad, EachIndexLoadsItsPartsOnly) {
  struct Case {
    int16_t index;
    bool resistivity, sensitivity, chargeability;
  };
  const Case cases[] = {{0, true, true, true},   {1, true, false, false}, {2, false, true, false},
                        {3, false, false, true}, {4, false, false, true}, {5, false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    UBC3DInversionDefinitions d = load_test_definitions();
    UBC3DPanelState panel;
    for (const char* box :
         {"Text_ubc_res_chi", "Text_ubc_sen_res", "Text_ubc_chg_chi", "Text_ubc_chg_min"})
      panel.texts[box] = "edited";
    load_ubc_dcip3d(c.index, panel, d);
    EXPECT_EQ(panel.text("Text_ubc_res_chi") != "edited", c.resistivity);
    EXPECT_EQ(panel.text("Text_ubc_sen_res") != "edited", c.sensitivity);
    EXPECT_EQ(panel.text("Text_ubc_chg_min") != "edited", c.sensitivity);
    EXPECT_EQ(panel.text("Text_ubc_chg_chi") != "edited", c.chargeability);
    EXPECT_EQ(d.ubc_chg_alphas == 0.0001f, c.chargeability);
  }
}

TEST(Ubc3dLoad, TheMeshFileIsShownByNameAndOfferedOnlyWhenItExists) {
  kestrine::testing::ScratchFolder scratch{false, "orvex-ubc3d-load-"};
  const std::string folder = scratch.path().string();
  std::ofstream(scratch.path() / "site.msh") << "1 1 1\r\n";
  struct Case {
    std::string stored;
    const char* shown;
    bool offered;
  };
  const Case cases[] = {{"D:\\Mesh\\site.msh", "site.msh", false},
                        {folder + "\\site.msh", "site.msh", true},
                        {folder + "/site.msh", "site.msh", true},
                        {folder + "/none.msh", "none.msh", false},
                        {"", "", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    UBC3DInversionDefinitions d;
    d.ubc_files[3] = c.stored;
    UBC3DPanelState panel;
    panel.checks["Check_UBC_use_existing_mesh_file"] = true;
    load_ubc_dcip3d(1, panel, d);
    EXPECT_EQ(panel.text("Text_ubc_obs", 3), c.shown);
    EXPECT_EQ(panel.is_enabled("Check_UBC_use_existing_mesh_file"), c.offered);
    EXPECT_FALSE(panel.is_checked("Check_UBC_use_existing_mesh_file"));
  }
}

TEST(Ubc3dLoad, ChangeHandlingRunsForEachControlSet) {
  UBC3DInversionDefinitions d = load_test_definitions();
  UBC3DPanelState panel;
  std::vector<std::string> changed;
  panel.changed = [&](std::string_view control) {
    changed.emplace_back(control);
    // A handler that converts a resistivity box into its conductivity box.
    if (control == "Text_ubc_sen_res")
      panel.texts["Text_ubc_sen_sigma"] = "from " + panel.text(control);
  };
  load_ubc_dcip3d(2, panel, d);
  EXPECT_NE(std::find(changed.begin(), changed.end(), "Text_ubc_obs(13)"), changed.end());
  EXPECT_NE(std::find(changed.begin(), changed.end(), "Combo_ubc_sen_wavelet"), changed.end());
  EXPECT_EQ(std::find(changed.begin(), changed.end(), "Text_ubc_res_chi"), changed.end());
  EXPECT_EQ(panel.text("Text_ubc_sen_sigma"), "from 100");
}

TEST(Ubc3dLoad, WhatIsLoadedUnloadsToTheSameValues) {
  kestrine::testing::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << comma.missing();
  UBC3DInversionDefinitions d;
  d.UBC_version = 2;
  d.ubc_res_chi = 2.5f;
  d.ubc_res_initial_value[0] = 150;
  d.ubc_res_eps = 0.05f;
  d.ubc_res_maxit = 30;
  d.ubc_chg_chi = 0.75f;
  d.ubc_res_forward_tol = 0.0001f;
  UBC3DPanelState panel;
  load_ubc_dcip3d(0, panel, d);
  UBC3DInversionDefinitions back = d;
  unload_ubc_dcip3d(0, panel, back);
  EXPECT_EQ(back.ubc_res_chi, 2.5f);
  EXPECT_EQ(back.ubc_res_initial_value[0], 150.0f);
  EXPECT_EQ(back.ubc_res_eps, 0.05f);
  EXPECT_EQ(back.ubc_res_maxit, 30);
  EXPECT_EQ(back.ubc_chg_chi, 0.75f);
  EXPECT_EQ(back.ubc_res_forward_tol, 0.0001f);
}

}  // namespace
}  // namespace orvex::output
