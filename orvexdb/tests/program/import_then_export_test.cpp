// A survey filled by the program's own import of the public Prosys files goes straight
// on to every export, without being opened again: the import leaves every reading placed
// as the plot-point upkeep of an open places it, with its map positions filled.
#include "../support/machine_locale.h"
#include "../support/real_import_test_support.h"
#include "../support/scripted_file_dialogs.h"
#include "../support/output_window_press.h"
#include "support/file_bytes.h"

#include "commands/plot_point_upkeep.h"
#include "db/survey_database.h"
#include "export/output_format_code.h"
#include "export/output_window_state.h"
#include "export/output_writer_hooks.h"
#include "export/twod/r2/r2_section.h"
#include "export/ubc3d/mesh/mesh_editor.h"
#include "export/window/output_data_command.h"
#include "export/window/output_window.h"
#include "processing/nodes/node_tree.h"
#include "processing/window_sets/window_rows.h"
#include "util/dates/day_count.h"

#include "base/plain_numbers.h"
#include "desktop/desktop.h"
#include "prompt/scripted_prompt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <system_error>
#include <sstream>
#include <cmath>
#include <charconv>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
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

  // No reading in the survey, nothing shown yet; the window set the next file brings
  // (when new) is named `window_set`.
  void empty_survey(const std::string& window_set) {
    db().Execute("DELETE FROM [Readings Data Table]");
    prompt_->clear();
    prompt_->queue_input(window_set);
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
  // and every node ticked, into `chosen` (else the format's own folder), after `choose`
  // has set what the case picks. The file names the writers propose are taken as they
  // stand. `adjust` sets the window's options past its defaults as soon as the format
  // is chosen.
  std::vector<std::string> export_texts(
      output::OutputFormatCode code, const fs::path& chosen = {},
      const std::function<void(output::OutputWindow&)>& choose = {},
      const std::function<void(output::OutputWindowControls&)>& adjust = {}) {
    return orvex::testing::press_output_data(code, chosen.empty() ? export_folder(code) : chosen,
                                             *dialogs_, prompt_, choose, adjust);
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

// An ELREC text data record of that number, date and time, receiver at `rx`.
std::string elrec_record(int number, const std::string& when, int rx) {
  return "# " + std::to_string(number) + " " + when +
         "\r\nDIPOLE 3 x TX7\r\nDipole - Dipole\r\nVp=120.5 SP=2.5 I=500 Rc=1.2\r\n"
         "Rho=123.4 units M=12.3 SD=1.2%\r\nM1=10 M2=11 M3=12 M4=13 M5=14\r\n"
         "M6=15 M7=16 M8=17 M9=18 M10=19\r\n"
         "Nc=3 Tp=2 Mi=1000 Tm=240\r\n160 160 160 160 160\r\n160 160 160 160 160\r\nunused\r\n"
         "100 " +
         std::to_string(rx) + "\r\n50 100N\r\n";
}

double date_at(int y, int m, int d, int hh, int mm, int ss) {
  return double(util::day_number(y, m, d)) + (hh * 3600 + mm * 60 + ss) / 86400.0;
}

// The ReadingDate and ReadingTime of every reading the exchange export wrote into the
// folder's file of all lines, as "date time", in the file's order.
std::vector<std::string> exported_dates(const fs::path& folder) {
  std::vector<std::string> dates;
  for (const auto& e : fs::directory_iterator(folder)) {
    if (e.path().extension() != ".dat" || !e.path().stem().string().ends_with("_all")) continue;
    std::size_t date_at_field = 0, time_at_field = 0;
    for (const std::string& line :
         kestrine::testing::crlf_lines(kestrine::testing::file_bytes(e.path()))) {
      std::vector<std::string> fields;
      std::istringstream in(line);
      for (std::string f; in >> f;) fields.push_back(f);
      const auto at = std::find(fields.begin(), fields.end(), "ReadingDate");
      if (at != fields.end()) {
        date_at_field = std::size_t(at - fields.begin());
        time_at_field =
            std::size_t(std::find(fields.begin(), fields.end(), "ReadingTime") - fields.begin());
        continue;
      }
      if (date_at_field > 0 && time_at_field < fields.size() && date_at_field < fields.size() &&
          std::isdigit(static_cast<unsigned char>(fields[0].back())))
        dates.push_back(fields[date_at_field] + " " + fields[time_at_field]);
    }
  }
  return dates;
}

// The exchange export with each reading's date and time columns.
void with_dates(output::OutputWindowControls& c) {
  c.command.output_average = 0;
  c.command.output_flag_values = 1;
}

// The ELREC header's date "12/05/2003" is the 12th of May in a file whose next record is
// dated 13/05/2003, under every locale, and the export writes it so; "31/02/2003" is no
// date: that reading keeps the time of the import and the end message counts it.
TEST_F(ImportThenExportTest, ElrecTextDatesAreTheSameUnderEveryLocale) {
  const std::string file =
      "IRIS ELREC text data\r\n" + elrec_record(1, "12/05/2003 10:22:33", 300) +
      elrec_record(2, "13/05/2003 08:00:00", 350) + elrec_record(3, "31/02/2003 09:00:00", 400);
  for (const char* locale : {"C", "en_US", "en_GB"}) {
    SCOPED_TRACE(locale);
    const orvex::testing::MachineLocale machine(locale);
    empty_survey("ELREC uniform");
    const double before = util::now_date();
    import_own_file(std::string("elrec-") + locale + ".txt", file);
    const double after = util::now_date();
    const std::vector<double> stored = stored_dates();
    ASSERT_EQ(stored.size(), 3u) << summary();
    EXPECT_NEAR(stored[0], date_at(2003, 5, 12, 10, 22, 33), 0.5 / 86400);
    EXPECT_NEAR(stored[1], date_at(2003, 5, 13, 8, 0, 0), 0.5 / 86400);
    EXPECT_GE(stored[2], before - 1.0 / 86400);
    EXPECT_LE(stored[2], after + 1.0 / 86400);
    EXPECT_TRUE(summary().starts_with(
        "Number of records imported: 3\r\n1 reading has a date that cannot be read: stored "
        "with the date of the import\r\n"))
        << summary();
    const fs::path folder = fs::path(path("dates")) / locale;
    const std::vector<std::string> texts =
        export_texts(output::OutputFormatCode::GeosoftAmira, folder, {}, with_dates);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(without_counts(texts.back()), done_in("Data output complete", folder));
    const std::vector<std::string> written = exported_dates(folder);
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[0], "12/05/2003 10:22:33");
    EXPECT_EQ(written[1], "13/05/2003 08:00:00");
  }
}

// A column file's dates: the ISO form with "T" is read; a date given that is not in the
// calendar, or no date, refuses its row; a four-digit year is the year written; the first
// date that shows the order of day and month (06/13/2022) settles it for the file, so
// 05/06/2022 is the 6th of May, and 13/06/2022, which puts its day first, is refused. The
// export writes each stored date as it was read.
TEST_F(ImportThenExportTest, ColumnFileDatesAreReadInOneOrderOrRefused) {
  const std::vector<std::string> dates = {
      "05/06/2022 10:00:00", "06/13/2022 11:00:00", "2022-02-13T10:19:23", "1/1/0001",
      "31/02/2020",          "2020-13-45",          "yesterday",           "13/06/2022 12:00:00"};
  std::string text =
      "Syscal Pro export\nLINE 0N\nEl-array,Spa.1,Spa.2,Spa.3,Spa.4,Rho,Vp,In,Date\n";
  for (std::size_t i = 0; i < dates.size(); ++i)
    text += "DD,0,10," + std::to_string(20 + 10 * i) + "," + std::to_string(30 + 10 * i) +
            ",58.25,12.75,250.5," + dates[i] + "\n";
  for (const char* locale : {"C", "en_US", "en_GB"}) {
    SCOPED_TRACE(locale);
    const orvex::testing::MachineLocale machine(locale);
    empty_survey("Dated");
    import_own_file(std::string("dates-") + locale + ".csv", text);
    EXPECT_TRUE(
        summary().starts_with("Number of records imported: 4, 4 rows refused: see the list"))
        << summary();
    const std::vector<double> stored = stored_dates();
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_NEAR(stored[0], date_at(2022, 5, 6, 10, 0, 0), 0.5 / 86400);
    EXPECT_NEAR(stored[1], date_at(2022, 6, 13, 11, 0, 0), 0.5 / 86400);
    EXPECT_NEAR(stored[2], date_at(2022, 2, 13, 10, 19, 23), 0.5 / 86400);
    EXPECT_NEAR(stored[3], date_at(1, 1, 1, 0, 0, 0), 0.5 / 86400);
    const std::string& pane = import_window_state().text_pane;
    for (const char* refusal :
         {"Line 8 refused: column 9 (Date) holds 31/02/2020, which is not a date",
          "Line 9 refused: column 9 (Date) holds 2020-13-45, which is not a date",
          "Line 10 refused: column 9 (Date) holds yesterday, which is not a date",
          "Line 11 refused: column 9 (Date) holds 13/06/2022 12:00:00, which puts its day first "
          "where the file's dates put the month first"})
      EXPECT_NE(pane.find(refusal), std::string::npos) << refusal << "\n" << pane;
    const fs::path folder = fs::path(path("column-dates")) / locale;
    // The file's one window gives no Mx window of its own: the export is given one.
    const std::vector<std::string> texts = export_texts(
        output::OutputFormatCode::GeosoftAmira, folder, {}, [](output::OutputWindowControls& c) {
          with_dates(c);
          c.mx_start = "450";
          c.mx_end = "1450";
          if (c.time_windows.index < 0 && !c.time_windows.items.empty()) c.time_windows.index = 0;
        });
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(without_counts(texts.back()), done_in("Data output complete", folder));
    std::vector<std::string> written = exported_dates(folder);
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"01/01/0001 00:00:00", "06/05/2022 10:00:00",
                                                 "13/02/2022 10:19:23", "13/06/2022 11:00:00"}));
  }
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

// A Res2dinv file of resistances goes on to the 2-D exports with each datum as its own
// values leave it: a negative apparent resistivity (a negative R of a positive K) and a
// datum with nothing measured are not written, a negative R of a negative K is written
// as the positive resistivity it is, and the data after the one with nothing measured
// are written all the same.
TEST_F(ImportThenExportTest, Res2dinvResistancesReachTheExportsDatumByDatum) {
  // Wenner data of spacing 1 in the file's order C1, C2, P1, P2 (K = 2 pi), the second
  // with its receivers the other way round (K = -2 pi).
  const char* const data[] = {"4 0 0 3 0 1 0 2 0 -0.5", "4 10 0 13 0 12 0 11 0 -0.5",
                              "4 20 0 23 0 21 0 22 0 0.00", "4 30 0 33 0 31 0 32 0 0.5",
                              "4 40 0 43 0 41 0 42 0 0.6"};
  std::string text =
      "Line 0\n1.0\n11\n0\nType of measurement (0=app. resistivity,1=resistance)\n1\n5\n2\n0\n";
  for (const char* d : data) text += std::string(d) + "\n";
  import_inversion_file(106, "resistances.dat", text + "0\n0\n0\n0\n", "0N");
  ASSERT_EQ(readings(), 5);

  using Code = output::OutputFormatCode;
  // The file holds resistances alone: no IP is written.
  const auto resistivity_only = [](output::OutputWindow& window) {
    window.controls.output_data.index = 1;
  };
  export_texts(Code::Res2dinv, {}, resistivity_only);
  // Each data line of the Res2dinv file (four electrodes, the resistivity and its error):
  // its first electrode and its resistivity.
  std::vector<std::pair<double, double>> written;
  for (const auto& e : fs::recursive_directory_iterator(export_folder(Code::Res2dinv))) {
    if (e.path().extension() != ".dat") continue;
    for (const std::string& l :
         kestrine::testing::crlf_lines(kestrine::testing::file_bytes(e.path()))) {
      const std::vector<double> n = line_numbers(l);
      if (n.size() == 11 && n[0] == 4) written.emplace_back(std::min(n[1], n[3]), n[9]);
    }
  }
  std::sort(written.begin(), written.end());
  ASSERT_EQ(written.size(), 3u);
  const double pi = std::numbers::pi;
  const double expected[][2] = {{10, 2 * pi * 0.5}, {30, 2 * pi * 0.5}, {40, 2 * pi * 0.6}};
  for (size_t i = 0; i < written.size(); ++i) {
    EXPECT_EQ(written[i].first, expected[i][0]);
    EXPECT_NEAR(written[i].second, expected[i][1], 0.01);
  }

  export_texts(Code::UbcIp2d, {}, resistivity_only);
  // The DC data of the UBC 2-D file: the four stations, the voltage and its error.
  std::vector<std::vector<double>> dc;
  for (const auto& e : fs::recursive_directory_iterator(export_folder(Code::UbcIp2d))) {
    if (!e.is_regular_file()) continue;
    const std::vector<std::string> lines =
        kestrine::testing::crlf_lines(kestrine::testing::file_bytes(e.path()));
    if (lines.empty() || lines[0].rfind("!DC voltages", 0) != 0) continue;
    for (const std::string& l : lines) {
      const std::vector<double> n = line_numbers(l);
      if (n.size() == 6) dc.push_back(n);
    }
  }
  std::sort(dc.begin(), dc.end());
  // The value is the resistance signed for the electrodes as stored, receivers lower
  // station first: the second datum's -0.5, measured the other way round, is +0.5.
  const std::vector<std::vector<double>> expected_dc = {
      {10, 13, 11, 12, 0.5}, {30, 33, 31, 32, 0.5}, {40, 43, 41, 42, 0.6}};
  ASSERT_EQ(dc.size(), expected_dc.size());
  for (size_t i = 0; i < dc.size(); ++i)
    for (size_t k = 0; k < expected_dc[i].size(); ++k)
      EXPECT_NEAR(dc[i][k], expected_dc[i][k], 1e-6) << i << " " << k;
}

// A survey of surface lines exported to R2 or ResistivityImager2D, which describe a
// section between two drillholes: the one message says what they need and which formats
// write such lines, and the refused press leaves no file (not even its definitions).
TEST_F(ImportThenExportTest, AnR2ExportOfSurfaceLinesIsRefusedAndLeavesNoFile) {
  import_file("iris-prosys/small_data.bin");
  ASSERT_EQ(readings(), 16);
  using Code = output::OutputFormatCode;
  for (const Code code : {Code::OndrelR2, Code::ResistivityImager2d}) {
    SCOPED_TRACE(output::code_number(code));
    EXPECT_EQ(export_texts(code), std::vector<std::string>{std::string(output::kR2NeedsCollars)});
    EXPECT_TRUE(fs::is_empty(export_folder(code)));
  }
  // The format it names writes the lines.
  const std::vector<std::string> res2d = export_texts(Code::Res2dinv);
  ASSERT_FALSE(res2d.empty());
  EXPECT_EQ(without_counts(res2d.back()),
            done_in("Data output complete", export_folder(Code::Res2dinv)));
}

// The geometric factor K of four electrodes on the line, as ρ = K V / I has it: V the
// potential of P1 less that of P2 with the current into C1 and out of C2.
double line_factor(double c1, double c2, double p1, double p2) {
  const double g = 1 / std::fabs(p1 - c1) - 1 / std::fabs(p1 - c2) - 1 / std::fabs(p2 - c1) +
                   1 / std::fabs(p2 - c2);
  return 2 * std::numbers::pi / g;
}

// A column file of positions, current and apparent resistivity and no Vp column (as a
// SuperSting export gives them, with a LINE header line put before it): the Vp stored
// is the one the electrodes in line order measure, so that K Vp / I is the file's
// resistivity, the summary says the Vp was formed, and the UBC 3-D file's voltages have
// that sign.
TEST_F(ImportThenExportTest, AVpFormedFromTheResistivityHasTheMeasuredSign) {
  std::string text = "SuperSting export\nLINE 0N\nC1X,C2X,P1X,P2X,I,RHO\n";
  std::map<std::vector<double>, double> file_rho;  // by C1, C2, P1, P2
  for (int n = 1; n <= 6; ++n)
    for (int station = 0; station < 5; ++station) {
      const double c1 = 10.0 * station, c2 = c1 + 10, p1 = c2 + 10.0 * n, p2 = p1 + 10;
      const double rho = 80 + 7.25 * n + station;
      file_rho[{c1, c2, p1, p2}] = rho;
      text += std::to_string(int(c1)) + "," + std::to_string(int(c2)) + "," +
              std::to_string(int(p1)) + "," + std::to_string(int(p2)) + ",412.5," +
              kestrine::base::general_number_text(rho) + "\n";
    }
  import_own_file("sting.csv", text);
  ASSERT_EQ(readings(), 30);
  EXPECT_EQ(summary(),
            "Number of records imported: 30\r\n30 readings without a Vp in the file: stored with "
            "the Vp their resistivity, current and electrode positions give");

  auto rs = db().OpenRecordset(
      "SELECT C1X, C2X, P1X, P2X, TransmitterCurrent, PrimaryVoltage, ApparentResistivity FROM "
      "[Readings Data Table]");
  int32_t checked = 0;
  for (; !rs.IsEOF(); rs.MoveNext(), ++checked) {
    const auto at = [&](int i) { return rs.Fields(i).value().as_double(); };
    const auto found = file_rho.find({at(0), at(1), at(2), at(3)});
    ASSERT_NE(found, file_rho.end()) << at(0) << " " << at(1) << " " << at(2) << " " << at(3);
    const double k = line_factor(at(0), at(1), at(2), at(3));
    ASSERT_LT(k, 0);
    EXPECT_NEAR(at(6), found->second, 1e-9);
    // The column holds Vp in single precision.
    EXPECT_NEAR(k * at(5) / at(4), found->second, 1e-5 * found->second);
  }
  EXPECT_EQ(checked, 30);

  output::output_writer_hooks().show_mesh_editor = [] {
    output::MeshEditor editor;
    editor.done();
  };
  // The file gives no chargeability: the resistivity alone is written.
  const std::vector<std::string> shown = export_texts(
      output::OutputFormatCode::UbcIp3d, {},
      [](output::OutputWindow& window) { window.select(window.controls.output_data, 1); });
  const fs::path folder = export_folder(output::OutputFormatCode::UbcIp3d);
  // The DC file: a transmitter line (C1 and C2 x, y and the receiver count), then a line
  // for each of its receivers (P1 and P2 x, y, the voltage over the current and its
  // error).
  std::optional<std::string> dc;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename() == "v3d.obs") dc = kestrine::testing::file_bytes(e.path());
  ASSERT_TRUE(dc) << "no v3d.obs in " << folder << ": "
                  << (shown.empty() ? std::string() : shown.back());
  std::istringstream lines(*dc);
  double c1 = 0, c2 = 0;
  int32_t voltages = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line.front() == '!') continue;
    const std::vector<double> v = line_numbers(line.substr(0, line.find('!')));
    if (v.size() == 5) {
      c1 = v[0];
      c2 = v[2];
    } else if (v.size() == 6) {
      const double k = line_factor(c1, c2, v[0], v[2]);
      const auto found = file_rho.find({c1, c2, v[0], v[2]});
      ASSERT_NE(found, file_rho.end()) << line;
      // ρ = K V / I: the voltage per ampere, in the sign the receiver measures it.
      EXPECT_NEAR(k * v[4], found->second, 1e-3 * found->second) << line;
      ++voltages;
    }
  }
  EXPECT_EQ(voltages, 30) << *dc;
}

}  // namespace
}  // namespace orvex::import::testing
