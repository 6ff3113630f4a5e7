// A survey filled by the program's own import of the public Prosys files goes straight
// on to every export, without being opened again: the import leaves every reading placed
// as the plot-point upkeep of an open places it, with its map positions filled.
#include "../support/real_import_test_support.h"
#include "../support/scripted_file_dialogs.h"
#include "../support/output_window_press.h"
#include "support/file_bytes.h"

#include "commands/plot_point_upkeep.h"
#include "db/survey_database.h"
#include "export/output_format_code.h"
#include "export/output_window_state.h"
#include "export/window/output_data_command.h"
#include "export/window/output_window.h"
#include "processing/nodes/node_tree.h"
#include "processing/window_sets/window_rows.h"

#include "desktop/desktop.h"
#include "prompt/scripted_prompt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <system_error>
#include <sstream>
#include <cmath>
#include <charconv>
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

using orvex::testing::TickedOutputTree;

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

  // The window loaded afresh on the tree, every node ticked.
  static void load_window(output::OutputWindow& window, TickedOutputTree& tree) {
    output::reset_output_window_state();
    window.load(tree, nullptr);
    window.site_map.tree = &tree;
  }

  // The folder a format's files go to.
  fs::path export_folder(output::OutputFormatCode code) const {
    return fs::path(path("out")) / std::to_string(output::code_number(code));
  }

  // A run's end message: the system's words, then the folder the files went to.
  static std::string done_in(const char* done, const fs::path& folder) {
    return std::string(done) + "\n\nThe files are in " + folder.string();
  }
  // The end message without what it counts after the folder (what the files left out,
  // the errors the press stored): the real files have readings of each kind.
  static std::string without_counts(const std::string& message) {
    const std::string lead = "\n\nThe files are in ";
    const std::size_t at = message.find(lead);
    if (at == std::string::npos) return message;
    return message.substr(0, message.find("\n\n", at + lead.size()));
  }

  // What one press of "Output Data" showed for the format, with the window's defaults
  // and every node ticked, into `chosen` (else the format's own folder). The file names
  // the writers propose are taken as they stand.
  std::vector<std::string> export_texts(output::OutputFormatCode code,
                                        const fs::path& chosen = {}) {
    return orvex::testing::press_output_data(code, chosen.empty() ? export_folder(code) : chosen,
                                             *dialogs_, prompt_);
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
    // The ending of the file of all lines the end message names; none for the formats
    // that write none.
    const char* all_lines_file = nullptr;
  };
  const Case cases[] = {
      {Code::GeosoftAmira, "Data output complete", "_all.dat"},
      {Code::UbcIp2d, "Data output complete"},
      // The 3-D mesh set-up decides on its own options, whatever the readings hold.
      {Code::UbcIp3d, nullptr},
      {Code::Res2dinv, "Data output complete"},
      {Code::Res3dinv, "Processing complete"},
      {Code::Zonge, "Data output complete", "_all.avg"},
      {Code::Gpx, "Data output complete", "_all.dat"},
      // A crosshole section needs two drillholes, a CSEM file CSEM readings.
      {Code::OndrelR2, nullptr},
      {Code::ResistivityImager2d, nullptr},
      {Code::ElrecBinary, "Data output complete", "_all.bin"},
      {Code::AsegGdf, "Data output complete", "_all.dat"},
      {Code::E3dCsem, nullptr},
      {Code::AsegEsf, "Data output complete", "_all.esf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(output::code_number(c.code));
    const std::vector<std::string> texts = export_texts(c.code);
    for (const std::string& t : texts) EXPECT_EQ(t.find("Null"), std::string::npos) << t;
    if (c.last_text) {
      ASSERT_FALSE(texts.empty());
      EXPECT_EQ(without_counts(texts.back()), done_in(c.last_text, export_folder(c.code)));
      if (c.all_lines_file) {
        EXPECT_NE(texts.back().find("\n\nAll lines are in the file " +
                                    fs::path(db::survey_database().path).stem().string() +
                                    c.all_lines_file),
                  std::string::npos)
            << texts.back();
      }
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

// The end message names the folder the files went to: a 2-D, an exchange and a 3-D
// writer, each into a folder of its own beside others, its data files in the folder the
// message names and nowhere else.
TEST_F(ImportThenExportTest, TheEndMessageNamesTheFolderTheFilesWentTo) {
  import_all();
  using Code = output::OutputFormatCode;
  struct Case {
    Code code;
    const char* done;
    const char* folder;
  };
  const Case cases[] = {
      {Code::Res2dinv, "Data output complete", "2-D sections"},
      {Code::GeosoftAmira, "Data output complete", "geosoft"},
      {Code::Res3dinv, "Processing complete", "3-D model"},
  };
  const fs::path root = path("chosen");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const fs::path folder = root / c.folder;
    const std::vector<std::string> texts = export_texts(c.code, folder);
    ASSERT_FALSE(texts.empty());
    const std::string done = without_counts(texts.back());
    EXPECT_EQ(done, done_in(c.done, folder));
    const std::string lead = "\n\nThe files are in ";
    const std::size_t at = done.find(lead);
    ASSERT_NE(at, std::string::npos);
    const std::string named = done.substr(at + lead.size());
    std::size_t data_files = 0;
    for (const auto& e : fs::recursive_directory_iterator(named))
      data_files += e.path().extension() == ".dat" ? 1 : 0;
    EXPECT_GT(data_files, 0u);
  }
  // Nothing went to the folder above the chosen ones.
  for (const auto& e : fs::directory_iterator(root)) EXPECT_TRUE(e.is_directory()) << e.path();
}

// The numbers of a written line, split at blanks.
std::vector<double> line_numbers(const std::string& line) {
  std::vector<double> numbers;
  std::istringstream words(line);
  for (std::string w; words >> w;) {
    double v = 0;
    const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    numbers.push_back(ec == std::errc() && end == w.data() + w.size() ? v : -1e300);
  }
  return numbers;
}

// Two surveys of two window sets, the second with more readings: the window opens on the
// set most readings use, and shows the first line's own once that line is chosen. Its
// Res2dinv IP and Zonge chargeability are the Mx stored with its readings and the Zonge
// decay times those of its own windows; a set and interval chosen on purpose are written
// as chosen, said so in the title, and leave the stored Mx as it was.
TEST_F(ImportThenExportTest, ALineIsWrittenWithTheWindowsAndMxOfItsOwnReadings) {
  prompt_->queue_input("Prosys 20 windows");
  kestrine::prompt::install_prompt(std::make_shared<LineNameAnswers>(prompt_));
  import_files({"iris-prosys/dd_p1_1_nor.bin", "iris-prosys/ip_l1_1_mg.bin"});
  kestrine::prompt::install_prompt(prompt_);
  ASSERT_EQ(readings(), 1402 + 2720);

  auto stored_mx = [&] {
    std::vector<double> mx;
    auto rs = db().OpenRecordset("SELECT Mx FROM [Readings Data Table] WHERE RxLine = '0N'");
    for (; !rs.IsEOF(); rs.MoveNext()) mx.push_back(rs.Fields(0).value().as_double());
    std::sort(mx.begin(), mx.end());
    return mx;
  };
  const std::vector<double> stored = stored_mx();
  ASSERT_EQ(stored.size(), 1402u);
  auto set_row = [&](const std::string& name) {
    auto rs = db().OpenRecordset("SELECT * FROM [Output Time Windows]");
    EXPECT_TRUE(processing::find_window_row(rs, name));
    return processing::read_window_row(rs, false).value_or(processing::TimeWindowSet{});
  };
  const processing::TimeWindowSet own = set_row("Prosys 20 windows");
  const processing::TimeWindowSet other = set_row("ELREC 2 second uniform 80");
  ASSERT_NE(own.NumWindows, other.NumWindows);

  output::OutputWindow window;
  TickedOutputTree tree;
  load_window(window, tree);
  output::OutputWindowControls& c = window.controls;
  EXPECT_EQ(c.time_windows.text(), "*ELREC 2 second uniform 80");
  // Every reading a record of its own, whatever its Mx.
  c.command.output_average = 0;
  c.command.positive_mx = 0;
  c.command.coordinate_rounding_x = "1";
  c.command.coordinate_rounding_y = "1";
  if (c.output_coordinates.index < 0) window.select(c.output_coordinates, 0);
  auto press = [&](output::OutputFormatCode code, const std::string& folder) {
    c.command.output_format.index = output::code_number(code);
    window.output_format_click();
    fs::create_directories(path(folder));
    c.output_folder = path(folder);
    auto quiet = std::make_shared<kestrine::prompt::ScriptedPrompt>();
    kestrine::prompt::install_prompt(quiet);
    output::output_data_command(window);
    kestrine::prompt::install_prompt(prompt_);
    EXPECT_EQ(without_counts(quiet->texts().empty() ? std::string() : quiet->texts().back()),
              done_in("Data output complete", path(folder)));
    return fs::path(path(folder)) /
           (code == output::OutputFormatCode::Zonge ? "Line_0N.avg" : "Line_0N.dat");
  };
  // The IP of each datum of a Res2dinv file, its header's IP window and its title.
  struct Res2dIp {
    std::vector<double> ip;
    std::string window, title;
  };
  auto res2d_ip = [&](const fs::path& file) {
    Res2dIp r;
    const std::vector<std::string> text =
        kestrine::testing::crlf_lines(kestrine::testing::file_bytes(file));
    if (text.empty()) return r;
    r.title = text.front();
    for (size_t i = 0; i + 1 < text.size(); ++i)
      if (text[i] == "mV/V") r.window = text[i + 1];
    for (const std::string& l : text) {
      const std::vector<double> n = line_numbers(l);
      // A data line starts with its electrode count; other lines may start with any number.
      const size_t electrodes =
          n.empty() || !(n[0] >= 2 && n[0] <= 4) ? 0 : static_cast<size_t>(n[0]);
      if (electrodes < 2 || electrodes > 4 || n.size() != 1 + 2 * electrodes + 4) continue;
      r.ip.push_back(n[3 + 2 * electrodes]);
    }
    std::sort(r.ip.begin(), r.ip.end());
    return r;
  };
  auto all_within = [](const std::vector<double>& written, const std::vector<double>& expected) {
    if (written.size() != expected.size()) return false;
    for (size_t i = 0; i < written.size(); ++i)
      if (std::abs(written[i] - expected[i]) > 0.0051) return false;
    return true;
  };

  // Zonge AVG: one line a window of the line's own set, its times from the set's first
  // delay and widths, its chargeability the stored Mx.
  const size_t n = static_cast<size_t>(own.NumWindows);
  std::vector<double> own_times;
  float t = own.FirstDelay - own.Widths[0] / 2;
  for (size_t i = 0; i < n; ++i) {
    own_times.push_back(std::round((t + own.Widths[i] / 2) * 10) / 10);
    t += own.Widths[i];
  }
  auto expect_own_avg = [&](const fs::path& file) {
    SCOPED_TRACE(file.string());
    const std::vector<std::string> avg =
        kestrine::testing::crlf_lines(kestrine::testing::file_bytes(file));
    ASSERT_GT(avg.size(), 3u);
    EXPECT_EQ(avg[0].substr(avg[0].find(" Mx start")), " Mx start = 300 Mx end = 1560");
    ASSERT_EQ((avg.size() - 3) % n, 0u);
    EXPECT_EQ((avg.size() - 3) / n, 1402u);
    std::vector<double> times, avg_mx;
    for (size_t k = 3; k < avg.size(); ++k) {
      const std::vector<double> v = line_numbers(avg[k]);
      ASSERT_EQ(v.size(), 14u) << avg[k];
      if (k < 3 + n) times.push_back(v[12]);
      if ((k - 3) % n == 0) avg_mx.push_back(v[8]);
    }
    EXPECT_EQ(times, own_times);
    std::sort(avg_mx.begin(), avg_mx.end());
    EXPECT_TRUE(all_within(avg_mx, stored));
  };
  auto line_file = [](const fs::path& folder, const std::string& name) {
    for (const auto& e : fs::recursive_directory_iterator(folder))
      if (e.path().filename() == name) return e.path();
    return fs::path();
  };

  // Every line at once, into a folder each: the first line still with its own.
  c.line_number.index = 0;
  window.line_number_click();
  c.command.output_line_to_directory = 1;
  c.command.output_separate_line = 1;
  const Res2dIp every_line = res2d_ip(line_file(
      press(output::OutputFormatCode::Res2dinv, "all_res2d").parent_path(), "Line_0N.dat"));
  EXPECT_EQ(every_line.window, "0.300,1.260");
  EXPECT_TRUE(all_within(every_line.ip, stored));
  expect_own_avg(
      line_file(press(output::OutputFormatCode::Zonge, "all_avg").parent_path(), "Line_0N.avg"));

  const std::vector<std::string> lines = c.line_number.texts();
  const auto line = std::find(lines.begin(), lines.end(), " Rx: 0N Tx: 0N");
  ASSERT_NE(line, lines.end());
  c.line_number.index = static_cast<int32_t>(line - lines.begin());
  window.line_number_click();
  EXPECT_EQ(c.time_windows.text(), "*Prosys 20 windows");
  EXPECT_EQ(c.mx_start, "300.000");
  EXPECT_EQ(c.mx_end, "1560.000");

  const Res2dIp res2d = res2d_ip(press(output::OutputFormatCode::Res2dinv, "own_res2d"));
  EXPECT_EQ(res2d.title.substr(res2d.title.find(" Mx start")), " Mx start = 300 Mx end = 1560");
  EXPECT_EQ(res2d.window, "0.300,1.260");
  EXPECT_TRUE(all_within(res2d.ip, stored));

  expect_own_avg(press(output::OutputFormatCode::Zonge, "own_avg"));

  // The other set and its interval chosen on purpose.
  const std::vector<std::string> sets = c.time_windows.texts();
  const auto chosen = std::find(sets.begin(), sets.end(), "*ELREC 2 second uniform 80");
  ASSERT_NE(chosen, sets.end());
  window.select(c.time_windows, static_cast<int32_t>(chosen - sets.begin()));
  c.mx_start = "340";
  c.mx_end = "1600";
  const Res2dIp picked = res2d_ip(press(output::OutputFormatCode::Res2dinv, "chosen_res2d"));
  EXPECT_EQ(picked.title.substr(picked.title.find(" Mx start")),
            " Mx start = 340 Mx end = 1600 (windows \"ELREC 2 second uniform 80\" and Mx interval "
            "chosen for this output, not the readings' own)");
  EXPECT_EQ(picked.window, "0.340,1.260");
  EXPECT_EQ(picked.ip.size(), stored.size());
  EXPECT_FALSE(all_within(picked.ip, stored));
  EXPECT_EQ(stored_mx(), stored);

  // A window opened again shows the readings' own, not what was chosen before.
  output::OutputWindow again;
  load_window(again, tree);
  again.controls.line_number.index = c.line_number.index;
  again.line_number_click();
  EXPECT_EQ(again.controls.time_windows.text(), "*Prosys 20 windows");
  EXPECT_EQ(again.controls.mx_start, "300.000");
}

}  // namespace
}  // namespace orvex::import::testing
