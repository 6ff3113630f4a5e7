// The UBC 3-D panel: its creation states, the version and alpha-method switches, the
// reciprocal model values of the 3-D and 2-D boxes, the partner file slots, the file
// choices, what each handler stores, and the window's load and reopening.
#include "../support/scripted_file_dialogs.h"
#include "../support/survey_db_test_support.h"
#include "../support/unshown_output_tree.h"

#include "export/output_window_state.h"
#include "export/ubc3d/ubc3d_panel.h"
#include "export/window/output_window.h"
#include "support/comma_locale.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvex::output {
namespace {

namespace fs = std::filesystem;

UBC3DInversionDefinitions& stored() { return output_window_state().ubc3d_definitions; }

class Ubc3dPanelTest : public db::testing::SurveyDbTest {
 protected:
  void SetUp() override {
    SurveyDbTest::SetUp();
    previous_dialogs_ = kestrine::desktop::install_file_dialogs(dialogs_);
  }
  void TearDown() override {
    kestrine::desktop::install_file_dialogs(previous_dialogs_);
    SurveyDbTest::TearDown();
  }
  UBC3DPanel panel;
  std::shared_ptr<util::testing::ScriptedDialogs> dialogs_ =
      std::make_shared<util::testing::ScriptedDialogs>();
  std::shared_ptr<kestrine::desktop::FileDialogs> previous_dialogs_;
};

TEST_F(Ubc3dPanelTest, ANewPanelShowsItsCreationStates) {
  const UBC3DPanelState& s = panel.state;
  struct Text {
    const char* box;
    const char* text;
  };
  const Text texts[] = {{"Text_ubc_obs(0)", "v3d.obs"},
                        {"Text_ubc_obs(3)", "3dip.mesh"},
                        {"Text_ubc_obs(5)", "NULL"},
                        {"Text_ubc_obs(7)", ""},
                        {"Text_ubc_obs(13)", "dcinv3d.con"},
                        {"Text_ubc_obs(14)", "ipinv3d.mtx"},
                        {"Text_ubc_res_maxit", "15"},
                        {"Text_ubc_res_ini_con(0)", "0.01"},
                        {"Text_ubc_res_LE", "5000"},
                        {"Text_ubc_res_eps", "0.02"},
                        {"Text_ubc_res_forward_tol", "0.00001"},
                        {"Text_ubc_res_nvectors", "-1"},
                        {"Text_ubc_res_max", "100"},
                        {"Text_ubc_chg_ini(0)", "0.02"},
                        {"Text_ubc_chg_ref(0)", "NULL"},
                        {"Combo_UBC_version", "Version 2.1"},
                        {"Combo_ubc_res_alpha_method", "Length"}};
  for (const Text& t : texts) EXPECT_EQ(s.text(t.box), t.text) << t.box;
  for (const char* hidden :
       {"Text_ubc_res_alphas", "Label_ubc_res_alphas", "Text_ubc_res_forward_tol",
        "Option_ubc_res_active_cell", "Command_ubc_res_active_cell", "Frame_ubc_res_bounds",
        "Frame_ubc_chg_version", "Frame_ubc_chg_bounds"})
    EXPECT_FALSE(s.is_visible(hidden)) << hidden;
  for (const char* shown :
       {"Text_ubc_res_active_cell", "Option_ubc_res_idisk", "Combo_ubc_res_alpha_method"})
    EXPECT_TRUE(s.is_visible(shown)) << shown;
  for (const char* list : {"Combo_UBC_version", "Combo_ubc_res_mode", "Combo_ubc_res_wavelet"})
    EXPECT_EQ(s.list_index(list), -1) << list;
  EXPECT_TRUE(s.option_selected("Option_method", 0));
  EXPECT_TRUE(s.option_selected("Option_ubc_sen_res", 1));
  EXPECT_FALSE(s.is_enabled("Check_UBC_use_existing_mesh_file"));
  EXPECT_FALSE(s.is_checked("Check_UBC_use_existing_mesh_file"));
  EXPECT_EQ(s.captions.at("Frame_ubc_res_lengths"), "Length Scales");
}

TEST_F(Ubc3dPanelTest, TheVersionShowsItsControlsAndTheSmallestPairsFollowTheirMethod) {
  UBC3DPanelState& s = panel.state;
  struct Case {
    int32_t index;
    int32_t res_alpha, chg_alpha;
    bool shown, res_smallest, chg_smallest;
    int32_t version;
    const char* caption;
  };
  const Case cases[] = {{0, 1, 1, false, false, false, 0, "Length Scales"},
                        {2, 0, 1, true, false, true, 2, "Length/Alpha Scales"},
                        {1, 1, 0, true, true, false, 1, "Length/Alpha Scales"},
                        {-1, 0, 0, true, false, false, 1, "Length/Alpha Scales"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    stored().ubc_res_alpha_method = c.res_alpha;
    stored().ubc_chg_alpha_method = c.chg_alpha;
    s.set_list_index("Combo_UBC_version", c.index);
    EXPECT_EQ(stored().UBC_version, c.version);
    for (const char* name :
         {"Combo_ubc_res_alpha_method", "Option_ubc_res_idisk", "Text_ubc_res_nvectors",
          "Frame_ubc_chg_version", "Frame_ubc_res_bounds", "Command_ubc_res_active_cell"})
      EXPECT_EQ(s.is_visible(name), c.shown) << name;
    EXPECT_EQ(s.is_visible("Text_ubc_res_alphas"), c.res_smallest);
    EXPECT_EQ(s.is_visible("Label_ubc_chg_alphas"), c.chg_smallest);
    EXPECT_FALSE(s.is_visible("Frame_ubc_chg_bounds"));
    EXPECT_EQ(s.captions.at("Frame_ubc_res_lengths"), c.caption);
    EXPECT_EQ(s.captions.at("Frame_ubc_chg_lengths"), c.caption);
  }
  // "Alpha" under "Version 2.0" shows the pair, the version is not consulted.
  s.set_list_index("Combo_UBC_version", 0);
  s.set_list_index("Combo_ubc_res_alpha_method", 1);
  EXPECT_EQ(stored().ubc_res_alpha_method, 1);
  EXPECT_TRUE(s.is_visible("Text_ubc_res_alphas"));
  s.set_list_index("Combo_ubc_res_alpha_method", 0);
  EXPECT_FALSE(s.is_visible("Label_ubc_res_alphas"));
}

TEST_F(Ubc3dPanelTest, ReciprocalPairsShowTheOtherValueOrLeaveItAlone) {
  struct Case {
    const char* edited;
    const char* typed;
    const char* partner;
    const char* shown;  // what the partner then holds
  };
  const Case cases[] = {
      {"Text_ubc_res_ini(0)", "2", "Text_ubc_res_ini_con(0)", "0.5000"},
      {"Text_ubc_res_ini_con(0)", "0.5", "Text_ubc_res_ini(0)", "2.0"},
      {"Text_ubc_res_ref_con(0)", "0.003", "Text_ubc_res_ref(0)", "333.3"},
      {"Text_ubc_sen_res_con", "0.5", "Text_ubc_sen_res", "2.0000"},
      {"Text_ubc_sen_res", "4", "Text_ubc_sen_res_con", "0.2500"},
      {"Text_ubc_res_ref(0)", "null", "Text_ubc_res_ref_con(0)", "null"},
      {"Text_ubc_sen_res", "NULL", "Text_ubc_sen_res_con", "keep"},
      {"Text_ubc_res_ini(0)", "0", "Text_ubc_res_ini_con(0)", "keep"},
      {"Text_ubc_res_ini(0)", "-1", "Text_ubc_res_ini_con(0)", "keep"},
      {"Text_ubc_res_ini(0)", "", "Text_ubc_res_ini_con(0)", "keep"},
      {"Text_ubc_res_ini(0)", "abc", "Text_ubc_res_ini_con(0)", "keep"},
  };
  const kestrine::testing::CommaLocale comma;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.edited) + " " + c.typed);
    UBC3DPanel fresh;
    fresh.state.texts[c.partner] = "keep";
    fresh.state.set_text(c.edited, c.typed);
    EXPECT_EQ(fresh.state.text(c.partner), c.shown);
    // The partner's own handler did not write back.
    EXPECT_EQ(fresh.state.text(c.edited), c.typed);
  }
  // While code fills the panel, nothing follows.
  view::view_state().control_event_guard = true;
  panel.state.set_text("Text_ubc_res_ini(0)", "4");
  view::view_state().control_event_guard = false;
  EXPECT_EQ(panel.state.text("Text_ubc_res_ini_con(0)"), "0.01");
}

TEST_F(Ubc3dPanelTest, TheTwoDimensionalBoxesShareTheRules) {
  OutputWindow window;
  window.controls.res_ref_con = "0.003";
  window.ubc2d_model_change("Text_ubc_res_ref_con");
  EXPECT_EQ(window.controls.res_ref, "333.3");
  window.controls.res_ini = "NULL";
  window.ubc2d_model_change("Text_ubc_res_ini");
  EXPECT_EQ(window.controls.res_ini_con, "NULL");
  window.controls.res_ini = "0";
  window.ubc2d_model_change("Text_ubc_res_ini");
  EXPECT_EQ(window.controls.res_ini_con, "NULL");
}

TEST_F(Ubc3dPanelTest, TypingInAPairedSlotChangesItsPartnerOnly) {
  for (int32_t slot = 0; slot < 15; ++slot) {
    SCOPED_TRACE(slot);
    UBC3DPanel fresh;
    const UBC3DPanelState before = fresh.state;
    fresh.state.set_text("Text_ubc_obs", slot, "typed.x");
    int32_t changed = 0;
    for (int32_t other = 0; other < 15; ++other)
      if (other != slot &&
          fresh.state.text("Text_ubc_obs", other) != before.text("Text_ubc_obs", other)) {
        ++changed;
        const int32_t partner = (slot % 2 == 1) ? slot + 1 : slot - 1;
        EXPECT_EQ(other, partner);
        EXPECT_EQ(fresh.state.text("Text_ubc_obs", other), "typed.x");
      }
    EXPECT_EQ(changed, slot >= 1 && slot <= 6 ? 1 : 0);
  }
  EXPECT_EQ(stored().ubc_files[3], "");  // typing changes the texts only
}

TEST_F(Ubc3dPanelTest, AChosenFileIsStoredWholeAndShownByName) {
  fs::create_directories(path("meshes"));
  write_file("meshes/new.mesh", "1 1 1\n");
  const fs::path before = fs::current_path();
  dialogs_->moves_to = path("meshes");

  dialogs_->answer(path("meshes/new.mesh"));
  panel.choose_slot_file(4);
  EXPECT_EQ(stored().ubc_files[4], path("meshes/new.mesh"));
  EXPECT_EQ(panel.state.text("Text_ubc_obs", 4), "new.mesh");
  EXPECT_EQ(panel.state.text("Text_ubc_obs", 3), "new.mesh");
  EXPECT_EQ(stored().ubc_files[3], "");
  EXPECT_FALSE(panel.state.is_checked("Check_UBC_use_existing_mesh_file"));
  EXPECT_EQ(fs::current_path(), before);

  dialogs_->answer(path("meshes/new.mesh"));
  panel.choose_slot_file(3);
  EXPECT_EQ(stored().ubc_files[3], path("meshes/new.mesh"));
  EXPECT_TRUE(panel.state.is_enabled("Check_UBC_use_existing_mesh_file"));
  EXPECT_TRUE(panel.state.is_checked("Check_UBC_use_existing_mesh_file"));
  dialogs_->answer(path("meshes/gone.mesh"));
  panel.choose_slot_file(3);
  EXPECT_FALSE(panel.state.is_enabled("Check_UBC_use_existing_mesh_file"));
  EXPECT_FALSE(panel.state.is_checked("Check_UBC_use_existing_mesh_file"));

  const UBC3DPanelState shown = panel.state;
  const UBC3DInversionDefinitions kept = stored();
  dialogs_->answer(std::nullopt);
  panel.choose_slot_file(0);
  EXPECT_EQ(panel.state.texts, shown.texts);
  EXPECT_EQ(stored(), kept);
  EXPECT_EQ(fs::current_path(), before);

  struct Slot {
    int32_t slot;
    const char* title;
    const char* first_filter;
  };
  const Slot slot_dialogs[] = {
      {0, "Specify DC inversion observed data file", "Data Files (*.obs)"},
      {5, "Specify inversion topo file", "Topo Files (*.dat,*.xyz,*.idx)"},
      {8, "Specify IP inversion initial model file", "Initial model Files (*.chg)"},
      {11, "Specify DC inversion weighting matrix file", "Weight Files (*.dat)"},
      {13, "Specify conductivity model file for IPSEN3D calculation",
       "Conductivity model Files (*.con)"},
      {14, "Specify Sensitivity Matrix", "Sensitivity Matrix Files (*.mtx)"}};
  for (const Slot& s : slot_dialogs) {
    dialogs_->answer(std::nullopt);
    panel.choose_slot_file(s.slot);
    const kestrine::desktop::FileDialogRequest& r = dialogs_->requests.back();
    EXPECT_EQ(r.title, s.title);
    EXPECT_EQ(r.filters.at(0).description, s.first_filter);
    EXPECT_EQ(r.selected_filter, 0);
    EXPECT_EQ(r.file_name, "");
  }

  dialogs_->answer(path("meshes/bounds.txt"));
  panel.choose_single_file("Text_ubc_chg_bounds_file");
  EXPECT_EQ(dialogs_->requests.back().title, "Specify the chargeability model bounds file");
  EXPECT_EQ(stored().ubc_chg_bounds_file, path("meshes/bounds.txt"));
  EXPECT_EQ(panel.state.text("Text_ubc_chg_bounds_file"), "bounds.txt");
  dialogs_->answer(path("meshes/active.txt"));
  panel.choose_single_file("Text_ubc_res_active_cell");
  EXPECT_EQ(dialogs_->requests.back().title, "Specify the active cell file");
  EXPECT_EQ(stored().ubc_res_active_cell, path("meshes/active.txt"));
}

TEST_F(Ubc3dPanelTest, HandlersStoreTheirChoicesAtOnce) {
  UBC3DPanelState& s = panel.state;
  s.select_option("Option_method", 1);
  s.select_option("Option_ubc_chg_ref", 1);
  s.select_option("Option_ubc_res_weight", 1);
  s.set_list_index("Combo_ubc_res_mode", 2);
  s.set_list_index("Combo_ubc_sen_wavelet", -1);  // typed text
  s.set_check("Option_ubc_res_idisk", true);
  s.set_check("Option_ubc_res_active_cell", true);
  const UBC3DInversionDefinitions& d = stored();
  EXPECT_EQ(d.method, 1);
  EXPECT_EQ(d.ubc_chg_ref_option[0], 1);
  EXPECT_EQ(d.ubc_res_weight, 1);
  EXPECT_EQ(d.ubc_res_mode, 2);
  EXPECT_EQ(d.ubc_sen_wavelet, -1);
  // The two switches of a frame are independent: both stay on.
  EXPECT_EQ(d.ubc_res_idisk, 1);
  EXPECT_EQ(d.ubc_res_active_cell_option, 1);
  s.set_check("Option_ubc_res_idisk", false);
  EXPECT_EQ(d.ubc_res_idisk, 0);
  EXPECT_EQ(d.ubc_res_active_cell_option, 1);
  // The bound options have no handler.
  s.select_option("Option_ubc_res_bound", 2);
  EXPECT_EQ(d.ubc_res_bound, 0);
}

TEST_F(Ubc3dPanelTest, TheWindowLoadShowsTheStoredDefinitionsOnReopening) {
  add_node("100N");
  db().Execute("INSERT INTO [Readings Data Table] (Owner, ReadingSense) VALUES (2, 1)");
  output::testing::UnshownOutputTree tree;
  {
    OutputWindow first;
    first.load(tree, nullptr);
    // The first opening in a run: the definitions take what the new panel shows.
    EXPECT_EQ(stored().ubc_files[0], "v3d.obs");
    EXPECT_EQ(stored().ubc_res_maxit, 15);
    EXPECT_EQ(stored().UBC_version, 1);
    EXPECT_EQ(stored().ubc_sen_res_option, 1);
    EXPECT_EQ(stored().ubc_files[13], "dcinv3d.con");
    EXPECT_EQ(first.ubc3d_panel.state.list_index("Combo_ubc_res_mode"), 0);
    EXPECT_EQ(first.controls.ubc3d_tab, 0);
    first.ubc3d_panel.state.select_option("Option_method", 1);
    first.ubc3d_panel.state.set_check("Option_ubc_chg_idisk", true);
    first.ubc3d_panel.state.set_list_index("Combo_ubc_chg_mode", 2);
    stored().ubc_res_initial_value[0] = 250;
  }
  OutputWindow again;
  again.load(tree, nullptr);
  const UBC3DPanelState& s = again.ubc3d_panel.state;
  EXPECT_TRUE(s.option_selected("Option_method", 1));
  EXPECT_TRUE(s.is_checked("Option_ubc_chg_idisk"));
  EXPECT_EQ(stored().method, 1);
  // The load sets the modes again, in the panel and the definitions alike.
  EXPECT_EQ(s.list_index("Combo_ubc_chg_mode"), 0);
  EXPECT_EQ(stored().ubc_chg_mode, 0);
  EXPECT_EQ(s.text("Text_ubc_res_ini(0)"), "250.00");
  EXPECT_EQ(s.text("Text_ubc_res_ini_con(0)"), "0.0040");
  EXPECT_EQ(s.list_index("Combo_UBC_version"), 1);
  EXPECT_TRUE(s.is_visible("Option_ubc_res_idisk"));

  // The fourth tab opens only for "UBC IP3D".
  again.controls.command.output_format.index = 0;
  again.output_format_click();
  again.controls.output_tab = 3;
  again.output_tab_click(1);
  EXPECT_EQ(again.controls.output_tab, 1);
  again.controls.command.output_format.index = 2;
  again.output_format_click();
  again.controls.output_tab = 3;
  again.output_tab_click(1);
  EXPECT_EQ(again.controls.output_tab, 3);
}

}  // namespace
}  // namespace orvex::output
