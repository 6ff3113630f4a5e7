// The UBC 3-D batch and control files and the lateral weighting files: the lines of
// each program version and method, the names they give the other files, and the
// weight blocks over the mesh.
#include "../support/util_test_support.h"
#include "press_options_test_support.h"

#include "base/plain_numbers.h"
#include "export/output_window_state.h"
#include "export/ubc3d/dcip3d/dcip3d_control_files.h"
#include "export/ubc3d/dcip3d/dcip3d_weighting_files.h"
#include "support/comma_locale.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace orvex::output {
namespace {

namespace fs = std::filesystem;

class ControlFilesTest : public util::testing::UtilTest {
 protected:
  void SetUp() override {
    UtilTest::SetUp();
    reset_output_window_state();
    reset_press_options_test();
    inputs.survey_type = 1;
    fs::create_directories(path("out"));
    inputs.folder = path("out") + "/";
    UBC3DInversionDefinitions& d = output_window_state().ubc3d_definitions;
    d.ubc_files = {"/data/dc.obs",
                   "",
                   "",
                   "/data/meshes/my.mesh",
                   "",
                   "NULL",
                   "",
                   "init.con",
                   "init.chg",
                   "ref.con",
                   "ref.chg",
                   "wr.dat",
                   "wc.dat",
                   "dcinv3d.con",
                   "ipinv3d.mtx"};
    d.ubc_res_maxit = 15;
    d.ubc_res_mode = 2;
    d.ubc_res_chi = 1;
    d.ubc_res_initial_value[0] = d.ubc_res_ref[0] = 100;
    d.ubc_res_length = 1;
    d.ubc_res_LE = d.ubc_res_LN = d.ubc_res_LZ = 10;
    d.ubc_res_bound = 1;
    d.ubc_res_min = d.ubc_res_max = 0.01;
    d.ubc_sen_res = 100;
    d.ubc_chg_chi = 1;
    d.ubc_chg_ini[0] = 0.005f;
    d.ubc_chg_ref[0] = 0.04f;
  }
  void TearDown() override {
    reset_output_window_state();
    reset_press_options_test();
    view::reset_view_state();
    UtilTest::TearDown();
  }
  std::vector<std::string> lines(const std::string& name) const {
    std::vector<std::string> out;
    std::istringstream in(read_file("out/" + name));
    for (std::string line; std::getline(in, line);) {
      EXPECT_TRUE(!line.empty() && line.back() == '\r') << name << ": a line without CR LF";
      if (!line.empty() && line.back() == '\r') line.pop_back();
      out.push_back(line);
    }
    return out;
  }
  UBC3DInversionDefinitions& d() { return output_window_state().ubc3d_definitions; }
  Dcip3dControlInputs inputs;
};

TEST_F(ControlFilesTest, LineCountsAndLinesFollowVersionAndMethod) {
  struct Case {
    int32_t version, method;
    std::size_t res, sen;
    const char* res_file;
    const char* mode_line;
    const char* initial;
  };
  const Case cases[] = {{0, 0, 12, 6, "dcinv3d.inp", "3   1.000", " 0.01 "},
                        {1, 0, 15, 9, "dcinv3d.inp", "3   1.000", " 0.01 "},
                        {2, 0, 16, 9, "dcinv3d.inp", "3   1.000", "VALUE 0.01 "},
                        {2, 1, 16, 9, "dcaim3d.inp", "1.0", "VALUE 0.01 "}};
  const kestrine::testing::CommaLocale comma;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version * 10 + c.method);
    d().method = c.method;
    inputs.options = test_options();
    inputs.options.ubc3d_version = c.version;
    setup_dcip3d_batch_files(0, 0, inputs);
    const std::vector<std::string> res = lines(c.res_file);
    ASSERT_EQ(res.size(), c.res);
    EXPECT_EQ(res[0], "15   0");
    EXPECT_EQ(res[1], c.mode_line);
    EXPECT_EQ(res[2], "dc.obs");   // as the observation writer names it
    EXPECT_EQ(res[3], "my.mesh");  // the file name only
    EXPECT_EQ(res[4], "NULL");
    EXPECT_EQ(res[5], c.initial);
    if (c.version == 2) {
      EXPECT_EQ(res[8], "BOUNDS_NONE");
    }
    EXPECT_EQ(res[c.version == 0 ? 7 : c.version == 1 ? 8 : 9], " 10  10  10 ");
    EXPECT_EQ(res[c.version == 0 ? 10 : c.version == 1 ? 11 : 12], "NULL  ! w.dat");
    EXPECT_EQ(lines("ipsen3d.inp").size(), c.sen);
    const std::vector<std::string> inv = lines("ipinv3d.inp");
    ASSERT_EQ(inv.size(), 9u);
    EXPECT_EQ(inv[0], "0");
    EXPECT_EQ(inv[2], "vs3d.obs");
    EXPECT_EQ(lines("dcinv3d_run.bat"),
              (std::vector<std::string>{std::string(c.res_file, 7) + " " + c.res_file,
                                        "ipsen3d ipsen3d.inp", "ipinv3d ipinv3d.inp"}));
  }
}

TEST_F(ControlFilesTest, ModelValuesAreFreeItemsThatReadBackEqual) {
  d().ubc_sen_res = 25000;  // conductivity below 0.0001
  inputs.options = test_options();
  setup_dcip3d_batch_files(0, 0, inputs);
  const std::vector<std::string> sen = lines("ipsen3d.inp");
  const std::vector<std::string> inv = lines("ipinv3d.inp");
  const struct {
    std::string line;
    float value;
  } items[] = {{sen[2], 1.0f / 25000}, {inv[4], 0.005f}, {inv[5], 0.04f}};
  for (const auto& item : items) {
    SCOPED_TRACE(item.line);
    ASSERT_GE(item.line.size(), 3u);
    EXPECT_EQ(item.line.front(), ' ');
    EXPECT_EQ(item.line.back(), ' ');
    EXPECT_EQ(static_cast<float>(kestrine::base::read_plain_number(item.line).value_or(-1)),
              item.value);
  }
  d().ubc_sen_res = 100;
  inputs.options = test_options();
  setup_dcip3d_batch_files(0, 0, inputs);
  EXPECT_EQ(lines("ipsen3d.inp")[2], " 0.01 ");
}

TEST_F(ControlFilesTest, TopographyLineNamesOnlyFilesWrittenWithData) {
  struct Case {
    const char* name;
    bool written, indexed;
    int32_t survey_type;
    float depth_max;
    const char* user_file;
    const char *res, *sen;
  };
  const Case cases[] = {
      {"no topography", false, true, 7, 20, "NULL", "NULL", "NULL"},
      {"surface data", true, true, 1, 20, "", "topo.dat", "topo.dat"},
      {"one depth", true, true, 7, 0, "", "topo.dat", "topo.dat"},
      {"pole-pole over depths", true, true, 7, 20, "null", "topo.idx", "topo.dat"},
      {"depths without a triangulation", true, false, 7, 20, "", "topo.dat", "topo.dat"},
      {"user file", true, true, 7, 20, "C:\\data\\mytopo.xyz", "C:\\data\\mytopo.xyz",
       "C:\\data\\mytopo.xyz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    inputs.topography_written = c.written;
    inputs.topography_indexed = c.indexed;
    inputs.survey_type = c.survey_type;
    d().ubc_files[5] = c.user_file;
    inputs.options = test_options();
    setup_dcip3d_batch_files(0, c.depth_max, inputs);
    EXPECT_EQ(lines("dcinv3d.inp")[4], c.res);
    EXPECT_EQ(lines("ipsen3d.inp")[3], c.sen);
  }
}

TEST_F(ControlFilesTest, ResistivityOnlyWritesOneBatchLineAndKeepsOldIpFiles) {
  write_file("out/ipsen3d.inp", "earlier");
  inputs.resistivity_only = true;
  inputs.directory_name = " run1 ";
  d().ubc_res_weight = 1;
  inputs.options = test_options();
  inputs.options.ubc3d_version = 0;  // Version 2.0: the weights on the eleventh line
  setup_dcip3d_batch_files(0, 0, inputs);
  EXPECT_EQ(lines("run1_dcinv3d_run.bat"), std::vector<std::string>{"dcinv3d dcinv3d.inp"});
  EXPECT_EQ(read_file("out/ipsen3d.inp"), "earlier");
  EXPECT_FALSE(fs::exists(path("out/ipinv3d.inp")));
  EXPECT_EQ(lines("dcinv3d.inp")[10], "wr.dat");
}

// ---- Weighting files -----------------------------------------------------------------

class WeightingFilesTest : public ControlFilesTest {
 protected:
  void mesh(int32_t nx, int32_t ny, int32_t nz) {
    const int32_t n[] = {nx, ny, nz};
    for (std::size_t a = 0; a < 3; ++a)
      output_window_state().mesh_axes[a].cell_widths.assign(static_cast<std::size_t>(n[a]), 1.0);
  }
  void weights(std::vector<std::string> res, std::vector<std::string> chg) {
    OutputWindowState& s = output_window_state();
    s.res_weight_count = static_cast<int32_t>(res.size());
    s.res_weights = std::move(res);
    s.chg_weight_count = static_cast<int32_t>(chg.size());
    s.chg_weights = std::move(chg);
  }
};

TEST_F(WeightingFilesTest, BlocksOfCellAndFaceWeightsWithTheListOnTheTopLayers) {
  mesh(3, 2, 6);
  weights({"4", "4", "2", "1"}, {});
  const kestrine::testing::CommaLocale comma;
  setup_dcip3d_weighting_matrices(path("out") + "/", output_window_state());
  const std::vector<std::string> w = lines("w_res.dat");
  const std::string unit = " 1.0 1.0 1.0 1.0 1.0 1.0", lateral = " 4.0 4.0 2.0 1.0 1.0 1.0";
  std::vector<std::string> expected(6, unit);                  // 36 cell weights
  expected.insert(expected.end(), 4, lateral);                 // 24 x-face weights
  expected.insert(expected.end(), 3, lateral);                 // 18 y-face weights
  expected.insert(expected.end(), 6, " 1.0 1.0 1.0 1.0 1.0");  // 30 z-face weights
  EXPECT_EQ(w, expected);
  EXPECT_FALSE(fs::exists(path("out/w_chg.dat")));
  const OutputWindowState& s = output_window_state();
  EXPECT_EQ(s.weighting_file_written, (std::array<int32_t, 2>{1, 0}));
  EXPECT_EQ(s.weighting_file_path[0], path("out/w_res.dat"));

  // The control files then name it; a "Use weight file" choice writes nothing and
  // resets what the last export recorded.
  inputs.options = test_options();
  inputs.options.ubc3d_version = 0;  // Version 2.0: the weights on the eleventh line
  setup_dcip3d_batch_files(0, 0, inputs);
  EXPECT_EQ(lines("dcinv3d.inp")[10], "w_res.dat");
  d().ubc_res_weight = 1;
  setup_dcip3d_weighting_matrices(path("out") + "/", output_window_state());
  EXPECT_EQ(s.weighting_file_written, (std::array<int32_t, 2>{0, 0}));
  EXPECT_EQ(s.weighting_file_path[0], "");
}

TEST_F(WeightingFilesTest, LinesBreakPast72CharactersAndEachColumnStartsALine) {
  mesh(1, 1, 30);
  weights({}, std::vector<std::string>(30, "10"));
  setup_dcip3d_weighting_matrices(path("out") + "/", output_window_state());
  const std::vector<std::string> w = lines("w_chg.dat");
  // Block 1: 19 and 11 values; blocks 2 and 3 are empty (one cell each way); block 4:
  // 19 and 10.
  ASSERT_EQ(w.size(), 4u);
  EXPECT_EQ(w[0].size(), 19u * 4);
  EXPECT_EQ(w[1].size(), 11u * 4);
  EXPECT_EQ(w[3].size(), 10u * 4);

  mesh(2, 1, 30);
  setup_dcip3d_weighting_matrices(path("out") + "/", output_window_state());
  const std::vector<std::string> x_faces = lines("w_chg.dat");
  ASSERT_EQ(x_faces.size(), 2u * 2 + 2 + 2 * 2);
  std::string fifteen;
  for (int i = 0; i < 15; ++i) fifteen += " 10.0";
  EXPECT_EQ(x_faces[4], fifteen);
  EXPECT_EQ(x_faces[5], fifteen);

  // nz 1: the z-face block is empty.
  mesh(1, 1, 1);
  setup_dcip3d_weighting_matrices(path("out") + "/", output_window_state());
  EXPECT_EQ(lines("w_chg.dat"), std::vector<std::string>{" 1.0"});
}

}  // namespace
}  // namespace orvex::output
