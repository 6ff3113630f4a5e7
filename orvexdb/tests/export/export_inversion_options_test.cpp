// The option groups of the inversion formats as a press of "Output Data" runs them: the
// Res2dinv cell split and batch file, the 2-D mesh and model values with their stored
// settings, the lateral weighting, the mesh rounding and the Res3dinv mesh; a group
// stores nothing when a later check refuses, and a bad padding list is reported without
// stopping the press.
#include "output_data_test_support.h"

#include "export/error_definitions.h"
#include "support/comma_locale.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace orvex::output {
namespace {

using press_testing::OutputDataTest;
using Code = OutputFormatCode;

struct InversionOptionCase {
  const char* name;
  Code code;
  std::function<void(OutputWindowControls&)> change;
  const char* message;  // nullptr: the press passes
};

TEST_F(OutputDataTest, InversionOptionGroupsRefuseWithTheirMessages) {
  const std::string ivp = path("model.ivp");
  write_file("model.ivp", "1\r\n");
  const InversionOptionCase cases[] = {
      {"cell split 1.5", Code::Res2dinv, [](auto& c) { c.command.cell_split = "1.5"; },
       "The dipole cell split value must be an integer"},
      {"cell split 0.5", Code::Res2dinv, [](auto& c) { c.command.cell_split = "0.5"; },
       "The specified the dipole cell split value is not valid"},
      {"cell split empty", Code::Res2dinv, [](auto& c) { c.command.cell_split = ""; },
       "You have not specified the dipole cell split value"},
      {"cell split 2", Code::Res2dinv, [](auto& c) { c.command.cell_split = "2"; }, nullptr},
      {"Res2dinv TEM", Code::Res2dinv,
       [](auto& c) {
         c.array_type = {{{"TEM", 4}}, 0};
       },
       "TEM data is not valid for res2dinv data export"},
      {"batch without .ivp", Code::Res2dinv,
       [](auto& c) {
         c.command.create_res2d_batch_file = 1;
         c.line_number.index = 0;
       },
       "No inversion parameter file has been specified"},
      {"batch with a missing .ivp", Code::Res2dinv,
       [&](auto& c) {
         c.command.create_res2d_batch_file = 1;
         c.line_number.index = 0;
         window.edited_options().res2d_parameter_file = path("missing.ivp");
       },
       "The specified inversion parameter file does not exist"},
      {"batch with its .ivp", Code::Res2dinv,
       [&](auto& c) {
         c.command.create_res2d_batch_file = 1;
         c.line_number.index = 0;
         window.edited_options().res2d_parameter_file = ivp;
       },
       nullptr},
      {"batch for one line", Code::Res2dinv, [](auto& c) { c.command.create_res2d_batch_file = 1; },
       nullptr},
      {"cells per dipole text", Code::UbcIp2d, [](auto& c) { c.command.num_cells = "four"; },
       "The cells per dipole is invalid"},
      {"depth mesh 2,16,0.5", Code::UbcIp2d,
       [](auto& c) {
         c.depth_mesh = {"2", "16", "0.5"};
       },
       "The z mesh multiplier definition is invalid"},
      {"depth mesh 2,0,1", Code::OndrelR2,
       [](auto& c) {
         c.depth_mesh = {"2", "0", "1"};
       },
       "The z mesh definitions are invalid"},
      {"weights 4,4,x,1", Code::UbcIp2d,
       [](auto& c) {
         c.ubc_weighting = 1;
         c.weighting = {"4,4,x,1", "4,4,2,1"};
       },
       "The res weighting definitions are not valid for weight 3"},
      {"weights 4,,2", Code::UbcIp3d,
       [](auto& c) {
         c.ubc_weighting = 1;
         c.weighting = {"4,,2", "4,4,2,1"};
       },
       "The res weighting definitions are not valid for weight 2"},
      {"chargeability weight 0", Code::UbcIp3d,
       [](auto& c) {
         c.ubc_weighting = 1;
         c.weighting = {"4,4", "1,0"};
       },
       "The chg weighting definitions are not valid for weight 2"},
      {"weights empty", Code::UbcIp3d,
       [](auto& c) {
         c.ubc_weighting = 1;
         c.weighting = {"4", " "};
       },
       "No weighting definitions have been supplied"},
      {"X rounding 0", Code::Res2dinv, [](auto& c) { c.command.coordinate_rounding_x = "0"; },
       "The X coordinate rounding must be positive"},
      {"Y rounding empty", Code::UbcIp3d, [](auto& c) { c.command.coordinate_rounding_y = ""; },
       "You have not specified a Y coordinate rounding"},
      {"elevation rounding empty", Code::ResistivityImager2d,
       [](auto& c) { c.command.elevation_rounding = ""; },
       "You have not specified an elevation rounding"},
      {"Res3dinv without elevation rounding", Code::Res3dinv,
       [](auto& c) { c.command.elevation_rounding = ""; }, nullptr},
      {"Res3dinv uniform mesh", Code::Res3dinv, [](auto& c) { c.command.res3d_uniform_mesh = 1; },
       "The mesh X cell size value is not valid"},
      {"Res3dinv uniform mesh with sizes", Code::Res3dinv,
       [](auto& c) {
         c.command.res3d_uniform_mesh = 1;
         c.command.max_cell_x = "10";
         c.command.max_cell_y = "10";
       },
       nullptr},
      {"Res3dinv vector and trapezoidal", Code::Res3dinv,
       [](auto& c) {
         c.command.res3d_vector_data = 1;
         c.command.res3d_trapezoidal_mesh = 1;
       },
       "The trapezoidal mesh option is not valid when creating a vector inversion"},
      {"Res3dinv uniform and trapezoidal", Code::Res3dinv,
       [](auto& c) {
         c.command.res3d_uniform_mesh = 1;
         c.command.res3d_trapezoidal_mesh = 1;
       },
       "The uniform mesh option is not valid when creating a trapezoidal mesh"},
      {"Res3dinv padding text", Code::Res3dinv, [](auto& c) { c.command.res3d_padding_y = "y"; },
       "You have not specified a valid Y padding value"},
      {"Res3dinv X padding text", Code::Res3dinv,
       [](auto& c) { c.command.res3d_padding_x = "abc"; },
       "You have not specified a valid X padding value"},
      {"Res3dinv max X cell text", Code::Res3dinv, [](auto& c) { c.command.max_cell_x = "x"; },
       "You have not specified a valid max X cell size value"},
      // The first failure is the one shown.
      {"Res3dinv padding before the cell size", Code::Res3dinv,
       [](auto& c) {
         c.command.res3d_padding_x = "-1";
         c.command.max_cell_x = "x";
       },
       "The X padding value is not valid"},
      {"Res3dinv negative padding", Code::Res3dinv,
       [](auto& c) { c.command.res3d_padding_x = "-5"; }, "The X padding value is not valid"},
      {"Res3dinv electrode rounding", Code::Res3dinv,
       [](auto& c) {
         c.command.res3d_point_electrodes = 1;
         c.command.res3d_electrode_rounding = "-1";
       },
       "The electrode rounding value is not valid"},
  };
  for (const InversionOptionCase& c : cases) {
    SCOPED_TRACE(c.name);
    fresh(c.code);
    c.change(window.controls);
    expect_press(c.message);
  }
}

TEST_F(OutputDataTest, TheTwoDimensionalGroupsStoreTheirValuesInTheCLocale) {
  kestrine::testing::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << comma.missing();
  ready(Code::UbcIp2d);
  window.controls.command.num_cells = "";
  ASSERT_EQ(press(), std::vector<std::string>{});
  const OutputWindowState& state = output_window_state();
  EXPECT_EQ(state.cells_per_dipole, -99999);
  EXPECT_EQ(state.depth_mesh_divisor, 2.0f);
  EXPECT_EQ(state.depth_mesh_layers, 16);
  EXPECT_EQ(state.depth_mesh_multiplier, 1.0f);
  EXPECT_EQ(setting("DepthMesh"), "2|16|1");
  EXPECT_EQ(setting("ResModels"), "100.0000|100.0000");
  EXPECT_EQ(setting("IPModels"), "1.0000|-1.0000");
  EXPECT_EQ(setting("Version"), "1");
  EXPECT_EQ(paddings, (std::vector<std::string>{"1,1,1,1,1,1,1,1,2,2,2,2,4,4,8,16", "1,1,1,5,10"}));
  EXPECT_EQ(setting("ZPadding"), "1,1,1,1,1,1,1,1,2,2,2,2,4,4,8,16");
  EXPECT_EQ(setting("XPadding"), "1,1,1,5,10");
  // Unchecked weighting: no weights and no stored Weighting.
  EXPECT_EQ(state.res_weight_count, 0);
  EXPECT_EQ(state.chg_weight_count, 0);
  EXPECT_EQ(setting("Weighting"), "<no value>");

  // A resistivity initial model of -5 keeps 100 without a word; typed values are read
  // with "." whatever the locale.
  window.controls.res_ini = "-5";
  window.controls.res_ref = "250.5";
  window.controls.chg_ini = "null";
  window.controls.command.num_cells = "2.5";
  window.controls.ubc2d_version.index = 2;
  ASSERT_EQ(press(), std::vector<std::string>{});
  EXPECT_EQ(setting("ResModels"), "100.0000|250.5000");
  EXPECT_EQ(setting("IPModels"), "-1.0000|-1.0000");
  EXPECT_EQ(setting("Version"), "2");
  EXPECT_EQ(state.cells_per_dipole, 2);
  EXPECT_EQ(state.ubc3d_definitions.ubc_res_initial_value[1], 100.0f);
  EXPECT_EQ(state.ubc3d_definitions.ubc_res_ref[1], 250.5f);
}

TEST_F(OutputDataTest, AGroupBeforeALaterRefusalStoresNothing) {
  ready(Code::UbcIp2d);
  window.controls.depth_mesh = {"3", "12", "1.5"};
  window.controls.ubc_weighting = 1;
  window.controls.weighting = {"4,2", "0"};
  EXPECT_EQ(press(),
            std::vector<std::string>{"The chg weighting definitions are not valid for weight 1"});
  EXPECT_EQ(setting("DepthMesh"), "<no value>");
  EXPECT_EQ(setting("Weighting"), "<no value>");
  EXPECT_EQ(output_window_state().res_weights, std::vector<std::string>{});
  EXPECT_EQ(output_window_state().depth_mesh_layers, 0);

  window.controls.weighting = {"4,2", "2,1"};
  ASSERT_EQ(press(), std::vector<std::string>{});
  EXPECT_EQ(setting("DepthMesh"), "3|12|1.5");
  EXPECT_EQ(setting("Weighting"), "1|4,2|2,1");
  EXPECT_EQ(output_window_state().chg_weight_count, 2);
  EXPECT_EQ(output_window_state().depth_mesh_layers, 12);
}

TEST_F(OutputDataTest, ABadPaddingListIsReportedAndThePressGoesOn) {
  ready(Code::UbcIp2d);
  padding_report = "The padding definitions are not valid for padding cell 2";
  EXPECT_EQ(press(), (std::vector<std::string>{*padding_report, *padding_report}));
  EXPECT_EQ(calls, (std::vector<std::string>{std::string("UBC IP2D:") + press_testing::kOneLine}));
  // A list the helper refused is not kept as the setting.
  EXPECT_EQ(setting("ZPadding"), "<no value>");
  EXPECT_EQ(setting("XPadding"), "<no value>");
}

TEST_F(OutputDataTest, Res3dinvMeshOptionsTakeTheirValuesForEmptyBoxes) {
  ready(Code::Res3dinv);
  window.controls.command.num_pad_x = "";
  window.controls.command.num_pad_y = "";
  window.controls.command.elevation_rounding = "";
  window.controls.output_errors.fix_vp_sign = 1;
  ASSERT_EQ(press(), std::vector<std::string>{});
  const OutputOptions& o = window.edited_options();
  EXPECT_EQ(o.elevation_rounding, 0.1f);
  EXPECT_EQ(o.res3d_x_padding, 0.0f);
  EXPECT_EQ(o.res3d_y_padding, 0.0f);
  EXPECT_EQ(o.res3d_x_padding_cells, 1);
  EXPECT_EQ(o.res3d_y_padding_cells, 1);
  EXPECT_EQ(o.res3d_max_x_cell, 0.0f);
  EXPECT_EQ(o.res3d_max_y_cell, 0.0f);
  EXPECT_EQ(o.res3d_uniform_mesh, 0);
  EXPECT_EQ(o.res3d_vector_data, 0);
  ASSERT_EQ(written_options.size(), 1u);
  EXPECT_EQ(written_options[0].errors.fix_vp_sign, -1);

  window.controls.command.res3d_padding_x = "25";
  window.controls.command.num_pad_y = "3";
  window.controls.command.res3d_vector_data = 1;
  window.controls.command.res3d_swap_coords = 1;
  window.controls.command.move_electrodes.index = 2;
  ASSERT_EQ(press(), std::vector<std::string>{});
  EXPECT_EQ(o.res3d_x_padding, 25.0f);
  EXPECT_EQ(o.res3d_y_padding_cells, 3);
  EXPECT_EQ(o.res3d_vector_data, -1);
  EXPECT_EQ(o.res3d_swap_xy, -1);
  EXPECT_EQ(o.move_electrodes, 2);
}

}  // namespace
}  // namespace orvex::output
