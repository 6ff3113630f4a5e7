// A survey filled by the program's own import of the public Prosys files goes straight
// on to every export, without being opened again: the import leaves every reading placed
// as the plot-point upkeep of an open places it, with its map positions filled.
#include "../support/real_import_test_support.h"
#include "../support/scripted_file_dialogs.h"

#include "commands/plot_point_upkeep.h"
#include "export/output_format_code.h"
#include "export/output_window_state.h"
#include "export/window/output_data_command.h"
#include "export/window/output_window.h"
#include "processing/nodes/node_tree.h"

#include "desktop/desktop.h"
#include "prompt/scripted_prompt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orvex::import::testing {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kProsysFiles = {
    "iris-prosys/small_data.bin", "iris-prosys/ip_data_normal.bin", "iris-prosys/dd_p1_1_nor.bin",
    "iris-prosys/rollalong_profile_1.bin", "iris-prosys/ip_l1_1_mg.bin"};

// The output window's tree without a widget, every node ticked: what the window's load
// adds and what the selection reads.
class TickedOutputTree final : public output::OutputSurveyTree, public processing::NodeTree {
 public:
  void Clear() override { nodes_.clear(); }
  int AddNode(int relative, int, const std::string& key, const std::string&) override {
    nodes_.push_back({key, relative});
    return static_cast<int>(nodes_.size());
  }
  int GetKeyNode(const std::string& key) const override {
    for (size_t i = 0; i < nodes_.size(); ++i)
      if (nodes_[i].key == key) return static_cast<int>(i + 1);
    return 0;
  }
  int NodeChildren(int node) const override {
    int n = 0;
    for (const Node& c : nodes_) n += c.parent == node ? 1 : 0;
    return n;
  }
  void setNodeChecked(int, bool) override {}
  void EnsureVisible(int) override {}
  int32_t NodeCount() const override { return static_cast<int32_t>(nodes_.size()); }
  bool NodeChecked(int32_t) const override { return true; }
  int32_t NodeParent(int32_t node) const override { return nodes_.at(node - 1).parent; }
  std::string GetNodeKey(int32_t node) const override { return nodes_.at(node - 1).key; }

 private:
  struct Node {
    std::string key;
    int parent;
  };
  std::vector<Node> nodes_;
};

class ImportThenExportTest : public RealImportTest {
 protected:
  void SetUp() override {
    RealImportTest::SetUp();
    // The node as the node chooser makes it: every use flag on.
    db().Execute("UPDATE [Survey Structure] SET UseData = -1, UseRes = -1, UseIP = -1");
    previous_dialogs_ = kestrine::desktop::install_file_dialogs(dialogs_);
  }
  void TearDown() override {
    kestrine::desktop::install_file_dialogs(previous_dialogs_);
    RealImportTest::TearDown();
  }

  // The two window sets of the files are new to the survey: each is named once. Each
  // file takes the line of its own the import offers it.
  void import_all() {
    prompt_->queue_input("Prosys 20 windows");
    prompt_->queue_input("Prosys other windows");
    kestrine::prompt::install_prompt(std::make_shared<LineNameAnswers>(prompt_));
    import_files(kProsysFiles);
    kestrine::prompt::install_prompt(prompt_);
  }

  long count_where(const std::string& condition) {
    auto rs = db().OpenRecordset("SELECT COUNT(*) FROM [Readings Data Table] WHERE " + condition);
    return rs.Fields(0).value().as_long();
  }

  // What one press of "Output Data" showed for the format, with the window's defaults
  // and every node ticked. The file names the writers propose are taken as they stand.
  std::vector<std::string> export_texts(output::OutputFormatCode code) {
    output::reset_output_window_state();
    output::OutputWindow window;
    TickedOutputTree tree;
    window.load(tree, nullptr);
    window.site_map.tree = &tree;
    output::OutputWindowControls& c = window.controls;
    c.command.output_format.index = output::code_number(code);
    window.output_format_click();
    const fs::path folder = fs::path(path("out")) / std::to_string(output::code_number(code));
    fs::create_directories(folder);
    c.output_folder = folder.string();
    if (c.output_coordinates.index < 0) window.select(c.output_coordinates, 0);
    window.select(c.output_time_windows, 0);
    c.command.coordinate_rounding_x = "1";
    c.command.coordinate_rounding_y = "1";
    dialogs_->answer((folder / "survey_res3d.dat").string());
    // The save dialog leaves its folder current, as a windowed one may: nothing the
    // writers put beside it lands outside the test's folder.
    dialogs_->moves_to = folder;
    auto quiet = std::make_shared<kestrine::prompt::ScriptedPrompt>();
    kestrine::prompt::install_prompt(quiet);
    output::output_data_command(window);
    kestrine::prompt::install_prompt(prompt_);
    dialogs_->answers.clear();
    return quiet->texts();
  }

  std::shared_ptr<kestrine::testing::ScriptedFileDialogs> dialogs_ =
      std::make_shared<kestrine::testing::ScriptedFileDialogs>();

 private:
  std::shared_ptr<kestrine::desktop::FileDialogs> previous_dialogs_;
};

TEST_F(ImportThenExportTest, TheImportLeavesEveryReadingPlacedWithMapPositions) {
  import_all();
  ASSERT_EQ(readings(), 6847);
  for (const char* column :
       {"PlotPoint", "PlotPointX", "PlotPointY", "MapPlotPointX", "MapPlotPointY", "MapC1X",
        "MapC1Y", "MapC2X", "MapC2Y", "MapP1X", "MapP1Y", "MapP2X", "MapP2Y"}) {
    SCOPED_TRACE(column);
    EXPECT_EQ(count_where(std::string(column) + " IS NULL OR " + column + " < -1e30"), 0);
  }
  // No transform is set: the map positions are the local ones.
  EXPECT_EQ(count_where("MapC1X <> C1X OR MapC1Y <> C1Y OR MapP2X <> P2X OR MapP2Y <> P2Y OR "
                        "MapPlotPointX <> PlotPointX OR MapPlotPointY <> PlotPointY"),
            0);
}

TEST_F(ImportThenExportTest, AnOpenAfterTheImportPlacesNoReadingElsewhere) {
  import_all();
  const std::string columns =
      "ReadingID, PlotPoint, PlotPointX, PlotPointY, MapPlotPointX, MapPlotPointY, PseudoDepth, "
      "NLevel, TxDipole, RxDipole, Dipole, ReadingSense";
  auto snapshot = [&] {
    std::map<long, std::vector<std::string>> rows;
    auto rs = db().OpenRecordset("SELECT " + columns + " FROM [Readings Data Table]");
    for (; !rs.IsEOF(); rs.MoveNext()) {
      std::vector<std::string>& row = rows[rs.Fields(0).value().as_long()];
      for (int i = 1; i < 12; ++i)
        row.push_back(rs.Fields(i).value().is_null() ? "Null" : rs.Fields(i).value().as_text());
    }
    return rows;
  };
  const auto imported = snapshot();
  ASSERT_EQ(imported.size(), 6847u);
  // The upkeep an open of the survey runs.
  ASSERT_EQ(commands::Update_plot_points(), 0);
  EXPECT_EQ(snapshot(), imported);
}

TEST_F(ImportThenExportTest, EveryFormatRunsWithoutOpeningTheSurveyAgain) {
  import_all();
  ASSERT_EQ(readings(), 6847);
  using Code = output::OutputFormatCode;
  struct Case {
    Code code;
    const char* last_text;  // nullptr: only that no reading is refused for a Null
  };
  const Case cases[] = {
      {Code::GeosoftAmira, "Data output complete"},
      {Code::UbcIp2d, "Data output complete"},
      // The 3-D mesh set-up decides on its own options, whatever the readings hold.
      {Code::UbcIp3d, nullptr},
      {Code::Res2dinv, "Data output complete"},
      {Code::Res3dinv, "Processing complete"},
      {Code::Zonge, "Data output complete"},
      {Code::Gpx, "Data output complete"},
      // A crosshole section needs two drillholes, a CSEM file CSEM readings.
      {Code::OndrelR2, nullptr},
      {Code::ResistivityImager2d, nullptr},
      {Code::ElrecBinary, "Data output complete"},
      {Code::AsegGdf, "Data output complete"},
      {Code::E3dCsem, nullptr},
      {Code::AsegEsf, "Data output complete"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(output::code_number(c.code));
    const std::vector<std::string> texts = export_texts(c.code);
    for (const std::string& t : texts) EXPECT_EQ(t.find("Null"), std::string::npos) << t;
    if (c.last_text) {
      ASSERT_FALSE(texts.empty());
      EXPECT_EQ(texts.back(), c.last_text);
    }
  }
  // Each file is a line of its own: Res2dinv writes one data file for each, not the five
  // surveys laid on top of each other in one.
  std::vector<std::string> data_files;
  for (const auto& e : fs::recursive_directory_iterator(fs::path(path("out")) / "3"))
    if (e.path().extension() == ".dat") data_files.push_back(e.path().filename().string());
  std::sort(data_files.begin(), data_files.end());
  EXPECT_EQ(data_files,
            (std::vector<std::string>{"Line_0N.dat", "dd_p1_1_nor_0N.dat", "ip_data_normal_0N.dat",
                                      "ip_l1_1_mg_0N.dat", "rollalong_profile_1_0N.dat"}));
}

}  // namespace
}  // namespace orvex::import::testing
