// The UBC 3-D mesh file and the mesh set-up of an export: the writer's columns, the
// reader's free layouts and refusals, the rounding of the extents into node lists, and
// where the mesh comes from (the user's file, copied beside the output, or the editor).
#include "../support/util_test_support.h"
#include "press_options_test_support.h"

#include "export/output_file.h"
#include "export/output_window_state.h"
#include "export/output_writer_hooks.h"
#include "export/selection/output_selection_state.h"
#include "export/ubc3d/dcip3d/dcip3d_mesh_setup.h"
#include "export/ubc3d/mesh/ubc_mesh_file.h"
#include "support/comma_locale.h"
#include "util/util_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace orvex::output {
namespace {

namespace fs = std::filesystem;

MeshAxes mesh_file_axes(std::vector<double> xw, std::vector<double> yw, std::vector<double> zw,
                        std::array<double, 3> origin) {
  MeshAxes axes;
  const std::vector<double>* widths[] = {&xw, &yw, &zw};
  for (std::size_t a = 0; a < 3; ++a) {
    axes[a].cell_widths = *widths[a];
    axes[a].node_positions = {origin[a]};
    const double sign = a == 2 ? -1 : 1;
    for (double w : *widths[a])
      axes[a].node_positions.push_back(axes[a].node_positions.back() + sign * w);
  }
  return axes;
}

class MeshFileTest : public util::testing::UtilTest {
 protected:
  UbcMeshRead read(const std::string& text) {
    write_file("in.mesh", text);
    return read_ubc_mesh_file(path("in.mesh"));
  }
};

TEST_F(MeshFileTest, WriterGivesFixedColumnsSixWidthsToALineAndCrLf) {
  const MeshAxes axes = mesh_file_axes({12.5, 10, 10, 10, 10, 10, 20}, {5, 5, 5, 5}, {2, 2, 4},
                                       {1234.56, -20.125, 310});
  const kestrine::testing::CommaLocale comma;
  write_ubc_mesh_file(path("out.mesh"), axes);
  EXPECT_EQ(read_file("out.mesh"),
            "             7             4             3\r\n"
            "        1234.6        -20.13        310.00\r\n"
            "     12.5000     10.0000     10.0000     10.0000     10.0000     10.0000\r\n"
            "     20.0000\r\n"
            "      5.0000      5.0000      5.0000      5.0000\r\n"
            "      2.0000      2.0000      4.0000\r\n");
  // Read back: the same mesh at the file's rounding.
  const UbcMeshRead back = read_ubc_mesh_file(path("out.mesh"));
  ASSERT_TRUE(back.ok()) << back.message;
  const MeshAxes rounded = mesh_file_axes({12.5, 10, 10, 10, 10, 10, 20}, {5, 5, 5, 5}, {2, 2, 4},
                                          {1234.6, -20.13, 310});
  for (std::size_t a = 0; a < 3; ++a) {
    EXPECT_EQ(back.axes[a].cell_widths, rounded[a].cell_widths);
    ASSERT_EQ(back.axes[a].node_positions.size(), rounded[a].node_positions.size());
    for (std::size_t i = 0; i < rounded[a].node_positions.size(); ++i)
      EXPECT_NEAR(back.axes[a].node_positions[i], rounded[a].node_positions[i], 1e-9);
  }
  EXPECT_EQ(back.axes[2].node_positions.back(), 302);  // Z descends from the top
}

struct MeshReadCase {
  const char* name;
  const char* text;
  std::vector<double> x_widths;  // when read whole
  std::vector<double> y_widths;
  const char* message;  // else the refusal
};

TEST_F(MeshFileTest, ReaderTakesFreeLayoutsAndRefusesBadFiles) {
  const MeshReadCase cases[] = {
      {"repeats",
       "7 2 1\n0 0 0\n4*100 3*50\n10,10\n5\n",
       {100, 100, 100, 100, 50, 50, 50},
       {10, 10},
       ""},
      {"repeat with a blank", "5 1 1\n0 0 0\n5* 10\n3\n5\n", {10, 10, 10, 10, 10}, {3}, ""},
      {"repeat beyond the count", "3 1 1\n0 0 0\n9*10\n3\n5\n", {10, 10, 10}, {3}, ""},
      {"extra numbers and comments",
       "\n2 1 1 ! counts\n\n0;0 0 ! origin\n1 2 99 98\n\n7\n5\n",
       {1, 2},
       {7},
       ""},
      {"end of file", "2 2 2\n0 0 0\n1 1\n1 1\n1\n", {}, {}, "Unxexpected end of file encountered"},
      {"multiple not a number",
       "4 1 1\n0 0 0\n3a*10 1\n1\n1\n",
       {},
       {},
       "The x mesh cell multiple is invalid : 3a"},
      {"multiple of width 0",
       "4 1 1\n0 0 0\n3*0 1\n1\n1\n",
       {},
       {},
       "The x mesh cell multiple is not positive : 3"},
      {"y width 0", "1 2 1\n0 0 0\n1\n5 0\n1\n", {}, {}, "The y mesh cell width is invalid : 0"},
      {"z width text",
       "1 1 1\n0 0 0\n1\n1\nabc\n",
       {},
       {},
       "The z mesh cell width is invalid : abc"},
      {"negative count",
       "-3 1 1\n0 0 0\n1\n1\n1\n",
       {},
       {},
       "The x mesh cell count is invalid : -3"},
      {"count text", "2 x 1\n0 0 0\n1 1\n1\n1\n", {}, {}, "The y mesh cell count is invalid : x"},
      {"huge count",
       "1 1 1e12\n0 0 0\n1\n1\n1\n",
       {},
       {},
       "The z mesh cell count is invalid : 1e12"},
      {"huge product",
       "100000 100000 100000\n0 0 0\n",
       {},
       {},
       "The y mesh cell count is invalid : 100000"},
      // Refused before the count becomes an integer or joins the product: neither fits
      // in 64 bits.
      {"count beyond every integer",
       "1 1 8.9e41\n0 0 0\n1\n1\n1\n",
       {},
       {},
       "The z mesh cell count is invalid : 8.9e41"},
      {"product beyond every integer",
       "100000 2000 1e15\n0 0 0\n1\n1\n1\n",
       {},
       {},
       "The z mesh cell count is invalid : 1e15"},
  };
  for (const MeshReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    const UbcMeshRead r = read(c.text);
    EXPECT_EQ(r.message, c.message);
    if (r.ok()) {
      EXPECT_EQ(r.axes[0].cell_widths, c.x_widths);
      EXPECT_EQ(r.axes[1].cell_widths, c.y_widths);
    }
  }
}

// ---- The set-up of an export ---------------------------------------------------------

class MeshSetupTest : public util::testing::UtilTest {
 protected:
  void SetUp() override {
    UtilTest::SetUp();
    reset_output_window_state();
    reset_press_options_test();
    fs::create_directories(path("out"));
    fs::create_directories(path("elsewhere"));
    test_options().use_elevations = 1;
    OutputWindowState& s = output_window_state();
    test_options().x_rounding = test_options().y_rounding = 10;
    test_options().elevation_rounding = 5;
    s.ubc3d_definitions.ubc_files[3] = "";
  }
  void TearDown() override {
    reset_output_writer_hooks();
    reset_output_window_state();
    reset_press_options_test();
    UtilTest::TearDown();
  }
  // An editor double that sets up a small mesh and presses Continue (or Cancel).
  void editor(bool press_continue) {
    output_writer_hooks().show_mesh_editor = [this, press_continue] {
      ++editor_shown;
      if (!press_continue) return;
      output_window_state().mesh_axes = mesh_file_axes({10, 10}, {10}, {5}, {20, 30, 100});
      util::util_state().dialog_cancelled = 0;
    };
  }
  MeshSetupStatus run(bool existing = false) {
    return setup_dcip3d_mesh(folder, selection, test_options(), existing, xmin, xmax, ymin, ymax,
                             zmin, zmax);
  }
  std::string folder = path("out") + "/";
  double xmin = 23.5, xmax = 76.2, ymin = 30, ymax = 40;
  float zmin = 92, zmax = 103;
  int editor_shown = 0;
  OutputSelectionState selection;
};

TEST_F(MeshSetupTest, ExtentsRoundOutwardIntoNodeListsAndTheEditorWritesTheMesh) {
  editor(true);
  selection.output_readings.resize(1);
  selection.output_reading_count = 1;
  OutputReadingRecord& r = selection.output_readings[0];
  r.C1X = 30, r.C2X = 30.5, r.P1X = 60, r.P2X = 70;  // C2 within 1 of C1: kept once
  r.C1Z = r.C2Z = 95, r.P1Z = 100, r.P2Z = -1e32;    // P2 has no elevation

  ASSERT_EQ(run(), MeshSetupStatus::Ready);
  EXPECT_EQ(xmin, 20);
  EXPECT_EQ(xmax, 80);
  EXPECT_EQ(ymin, 30);  // already on a multiple
  EXPECT_EQ(ymax, 40);
  EXPECT_EQ(zmin, 90);
  EXPECT_EQ(zmax, 105);
  const OutputWindowState& s = output_window_state();
  EXPECT_EQ(s.mesh_node_lists[0], (std::vector<double>{20, 30, 40, 50, 60, 70, 80}));
  EXPECT_EQ(s.mesh_node_lists[1], (std::vector<double>{30, 40}));
  EXPECT_EQ(s.mesh_node_lists[2], (std::vector<double>{90, 95, 100, 105}));
  EXPECT_EQ(selection.output_elevations.count, 2);
  // A blank mesh name becomes the default, written by the editor path.
  EXPECT_EQ(s.ubc3d_definitions.ubc_files[3], "3dip.mesh");
  EXPECT_EQ(read_file("out/3dip.mesh").substr(0, 44),
            "             2             1             1\r\n");
}

TEST_F(MeshSetupTest, WithoutElevationsTheZListIsZeroAndNoPointsAreKept) {
  editor(true);
  test_options().use_elevations = 0;
  selection.output_readings.resize(1);
  selection.output_reading_count = 1;
  selection.output_readings[0].C1Z = 100;
  ASSERT_EQ(run(), MeshSetupStatus::Ready);
  EXPECT_EQ(zmin, 92);  // not rounded
  EXPECT_EQ(output_window_state().mesh_node_lists[2], std::vector<double>{0});
  EXPECT_EQ(output_window_state().mesh_node_hits[2], std::vector<int32_t>{20});
  EXPECT_EQ(selection.output_elevations.count, 0);

  // Sub-surface electrodes: the Z list from the extents, no points.
  test_options().use_elevations = 1;
  selection.downhole_electrodes_in_use = true;
  zmin = 92, zmax = 103;
  ASSERT_EQ(run(), MeshSetupStatus::Ready);
  EXPECT_EQ(output_window_state().mesh_node_lists[2].size(), 4u);
  EXPECT_EQ(selection.output_elevations.count, 0);
}

TEST_F(MeshSetupTest, CancelledEditorStopsWithoutTouchingTheMeshFile) {
  editor(false);
  output_window_state().ubc3d_definitions.ubc_files[3] = "old.mesh";
  write_file("out/old.mesh", "earlier");
  EXPECT_EQ(run(), MeshSetupStatus::Stopped);
  EXPECT_EQ(editor_shown, 1);
  EXPECT_EQ(read_file("out/old.mesh"), "earlier");

  // An unwritable folder: the message, and the export stops.
  editor(true);
  folder = path("missing/deeper") + "/";
  EXPECT_EQ(run(), MeshSetupStatus::Stopped);
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(prompt_->texts()[0].rfind("An error occurred while creating the mesh file: ", 0), 0u);

  // Without the form's editor the run fails, never taken for a cancel; the mesh file
  // stays as it was.
  output_writer_hooks().show_mesh_editor = nullptr;
  folder = path("out") + "/";
  EXPECT_THROW(run(), OutputError);
  EXPECT_EQ(read_file("out/old.mesh"), "earlier");
}

TEST_F(MeshSetupTest, ExistingFileIsCopiedBesideTheOutputButNeverOverItself) {
  editor(true);
  const std::string mesh = "2 1 1\n100 200 50\n5 5\n10\n2\n";
  write_file("elsewhere/user.mesh", mesh);
  write_file("out/user.mesh", "stale");
  output_window_state().ubc3d_definitions.ubc_files[3] = path("elsewhere/user.mesh");
  ASSERT_EQ(run(true), MeshSetupStatus::Ready);
  EXPECT_EQ(editor_shown, 0);
  EXPECT_EQ(read_file("out/user.mesh"), mesh);
  EXPECT_EQ(output_window_state().mesh_axes[0].node_positions,
            (std::vector<double>{100, 105, 110}));
  EXPECT_EQ(output_window_state().mesh_axes[2].node_positions, (std::vector<double>{50, 48}));

  // The output folder's own file, reached by another spelling, stays whole.
  write_file("out/mine.mesh", mesh);
  output_window_state().ubc3d_definitions.ubc_files[3] = path("out/../out/./mine.mesh");
  ASSERT_EQ(run(true), MeshSetupStatus::Ready);
  EXPECT_EQ(read_file("out/mine.mesh"), mesh);

  // An unchecked box or a missing file takes the editor silently.
  EXPECT_EQ(run(false), MeshSetupStatus::Ready);
  output_window_state().ubc3d_definitions.ubc_files[3] = path("elsewhere/none.mesh");
  EXPECT_EQ(run(true), MeshSetupStatus::Ready);
  EXPECT_EQ(editor_shown, 2);
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(MeshSetupTest, DefectiveMeshFileStopsAndLeavesTheAxesAsTheyWere) {
  editor(true);
  output_window_state().mesh_axes = mesh_file_axes({7}, {7}, {7}, {1, 2, 3});
  const MeshAxes before = output_window_state().mesh_axes;
  write_file("elsewhere/bad.mesh", "3 1 1\n0 0 0\n10 10\n");
  output_window_state().ubc3d_definitions.ubc_files[3] = path("elsewhere/bad.mesh");
  EXPECT_EQ(run(true), MeshSetupStatus::Stopped);
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"Unxexpected end of file encountered"});
  EXPECT_EQ(output_window_state().mesh_axes, before);
}

TEST_F(MeshSetupTest, CountZeroRebuildsEveryAxisFromItsDefinition) {
  MeshAxes& axes = output_window_state().mesh_axes;
  for (std::size_t a = 0; a < 3; ++a) {
    axes[a].core_cell_size = 10;
    axes[a].core_start = 0;
    axes[a].core_end = 100;
    axes[a].core_node_count = 2;
    axes[a].core_node_keep = {1, 1, 1, 1};
  }
  write_file("elsewhere/zero.mesh", "0 1 1\n0 0 0\n1\n1\n");
  output_window_state().ubc3d_definitions.ubc_files[3] = path("elsewhere/zero.mesh");
  ASSERT_EQ(run(true), MeshSetupStatus::Ready);
  EXPECT_EQ(axes[0].cell_count(), 2);
  EXPECT_EQ(axes[2].node_positions, (std::vector<double>{100, 90, 80}));
}

}  // namespace
}  // namespace orvex::output
