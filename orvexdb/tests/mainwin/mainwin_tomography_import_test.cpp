// The downhole tomography import: the IP windows of the file, the signature and column
// checks, electrodes placed under their collars, readings of both data layouts with each
// end found on its own hole, a second run, and the command's messages and folder.
#include "drillhole_import_test_support.h"

#include "db/readings/geometric_factor.h"
#include "db/readings/reading_records_state.h"
#include "dbmaint/optional_tables.h"
#include "import/store/reading_blobs.h"
#include "dbmaint/survey/survey_open_close.h"
#include "mainwin/drillholes/tomography_import.h"
#include "mainwin/drillholes/tomography_windows.h"
#include "processing/nodes/node_creation.h"
#include "processing/processing_state.h"
#include "util/dates/day_count.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace orvex::mainwin::testing {
namespace {

constexpr double kTomographyPi = 3.14159265358979;
constexpr const char* kTomographyFormat = "The specified file does not have the correct format";

TomographyWindows windows_of(const std::vector<std::string>& lines) {
  TomographyWindows w;
  for (const std::string& line : lines) w.read_line(line);
  return w;
}

TEST(TomographyWindowSection, WidthsAndDelayGiveCentresAndTheMxRange) {
  const TomographyWindows w = windows_of({"#TStcks 20 1 1", "#TIPDly 10", "#TW01 20", "#TW02 40"});
  EXPECT_EQ(w.count, 2);
  EXPECT_EQ(w.centres(), (std::vector<float>{20, 50}));
  db::ReadingWithTexts r;
  prepare_tomography_decay(w, r);
  EXPECT_EQ(r.MxStart, 10);
  EXPECT_EQ(r.MxEnd, 70);
  EXPECT_EQ(r.NumSamples, 2);
  ASSERT_EQ(r.ReadingData.windows(), 2);
  const float expected[6][2] = {{20, 50},         {20, 40},         {0, 0},
                                {-1e32f, -1e32f}, {-1e32f, -1e32f}, {-1e32f, -1e32f}};
  for (int v = 1; v <= 6; ++v)
    for (int32_t i = 1; i <= 2; ++i) EXPECT_EQ(r.ReadingData.at(v, i), expected[v - 1][i - 1]);
  processing::TimeWindowSet set;
  apply_tomography_windows(w, set);
  EXPECT_EQ(set.NumWindows, 2);
  EXPECT_EQ(set.FirstDelay, 10);
  EXPECT_EQ(set.Widths, (std::vector<float>{20, 40}));
}

TEST(TomographyWindowSection, TheLastWindowLineSetsTheCountAndOrderIsChecked) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    int32_t count;  // -1: refused
  };
  const Case cases[] = {
      {"last_is_five", {"#TStcks", "#TW01 10", "#TW02 10", "#TW05 10"}, 5},
      {"stacks_only", {"#TStcks"}, 20},
      {"none", {"#Other 1", "comment"}, 0},
      {"window_before_stacks", {"#TW01 10", "#TStcks"}, -1},
      {"window_21", {"#TStcks", "#TW21 10"}, -1},
      {"window_0", {"#TStcks", "#TW00 10"}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.count < 0) {
      EXPECT_THROW(windows_of(c.lines), std::runtime_error);
    } else {
      EXPECT_EQ(windows_of(c.lines).count, c.count);
    }
  }
}

TEST(TomographyDataColumns, TheColumnLineChoosesTheLayoutAndTheDateReadsByPosition) {
  EXPECT_EQ(tomography_layout("ID      A      B      M      N      Res"),
            TomographyLayout::Resistivity);
  EXPECT_EQ(tomography_layout("ID C_A E_A C_B E_B C_M E_M C_N E_N"), TomographyLayout::Voltage);
  EXPECT_EQ(tomography_layout("ID A B M N"), TomographyLayout::None);
  const util::DateParts d = util::date_parts(tomography_date("20110525_134502"));
  EXPECT_EQ(std::vector<int>({d.year, d.month, d.day, d.hour, d.minute, d.second}),
            (std::vector<int>{2011, 5, 25, 13, 45, 2}));
}

// Two holes with collars (cables 1 and 2) and a cable 3 without one.
const char* const kTomographyHeader =
    "Data File written by ERTLab DACQ\r\n"
    "#TStcks 20 1 1\r\n"
    "#TIPDly 10\r\n"
    "#TW01 20\r\n"
    "#TW02 40\r\n"
    "#elec_start\r\n"
    "Cbl# El# X Y Z Val\r\n"
    "1 1 0 0 95 0\r\n"
    "1 2 0 0 90 0\r\n"
    "2 1 10 0 95 0\r\n"
    "2 2 10 0 90 0\r\n"
    "2 3 5 0 95 0\r\n"
    "2 4 5 0 90 0\r\n"
    "3 1 20 0 80 0\r\n"
    "#elec_end\r\n"
    "comment between the sections\r\n"
    "#data_start\r\n";

class TomographyImportTest : public DrillholeImportTest {
 protected:
  void SetUp() override {
    DrillholeImportTest::SetUp();
    list_file_tables();
    int32_t status = 0;
    dbmaint::open_db_tables(survey(), status);
    ASSERT_EQ(status, 0);
    dbmaint::create_drillhole_collars_table();
    dbmaint::create_drillhole_electrodes_table();
    add_collar("DH1", 1, 5000, 7000);
    add_collar("DH2", 2, 5010, 7000);
    node_ = add_node("Tomography");
    processing::NodeSelection& dialog = processing::processing_state().node_selection;
    dialog.selected_parent_key = "ID_" + std::to_string(node_);
    dialog.show_dialog = [] { util::util_state().dialog_cancelled = 0; };
  }
  void add_collar(const std::string& hole, double number, double map_x, double map_y) {
    db().Execute(
        "INSERT INTO [Drillhole Collars] (HoleID, HoleNumber, X, Y, RL, MapX, MapY, EOH, "
        "Azimuth, Dip) VALUES (?, ?, 0, 0, 100, ?, ?, 200, 0, 90)",
        {Value(hole), Value(number), Value(map_x), Value(map_y)});
    survey().drillhole_collars.rs.Requery();
  }
  double electrode_id(const std::string& hole, double station) {
    return value_where("Drillhole Electrodes", "ID", "HoleID = ? AND Station = ?",
                       {Value(hole), Value(station)})
        .as_double();
  }
  // The stored readings' column, in ReadingID order.
  std::vector<Value> stored(const std::string& column) {
    std::vector<Value> values;
    auto rs =
        db().OpenRecordset("SELECT " + column + " FROM [Readings Data Table] ORDER BY ReadingID");
    for (; !rs.IsEOF(); rs.MoveNext()) values.push_back(rs.Fields(0).value());
    return values;
  }
  double first(const std::string& column) {
    const std::vector<Value> v = stored(column);
    if (v.empty() || v[0].is_null()) {
      ADD_FAILURE() << column << " has no value";
      return -1;
    }
    return v[0].as_double();
  }
  // The term D of the crosshole reading A (0, 0, 5), B (0, 0, 10), M (10, 0, 5),
  // N (10, 0, 10), from the program's geometric term.
  static double first_reading_term() {
    return db::calculate_geometric_factor(10, 0, 5, 10, 0, 10, 0, 0, 5, 0, 0, 10) /
           (4 * kTomographyPi * kTomographyPi);
  }

  int32_t node_ = 0;
};

const char* const kResistivityData =
    "ID      A      B      M      N      Rho\r\n"
    "units\r\n"
    "1 1 1 1 2 2 1 2 2 150 0.5 0.25 x 8.5 0 12.5 0.7 0.01 500 1200 20110525_134502 x 3 x 2.5\r\n"
    "2 3 1 1 2 2 1 2 2 150 0.5 0.25 x 8.5 0 12.5 0.7 0.01 500 1200 20110525_134502 x 3 x 2.5\r\n"
    "3 1 1 1 2 2 1 1 2 150 0.5 0.25 x 8.5 0 12.5 0.7 0.01 500 1200 20110525_134502 x 3 x 2.5\r\n"
    "4 1 1 1 2 2 1 2 2 150 0.5 0.25 x 8.5 0 12.5\r\n"
    "#data_end\r\n";

TEST_F(TomographyImportTest, ResistivityLayoutStoresCrossholeReadingsWithTheirDecay) {
  const std::filesystem::path before = start_elsewhere();
  const std::string file =
      choose_file("survey.dat", std::string(kTomographyHeader) + kResistivityData);
  import_mpt_tomography_file();
  EXPECT_EQ(shown(), std::vector<std::string>{"Tomography data import complete"});
  EXPECT_EQ(std::filesystem::current_path(), before);

  // Cable 3 has no collar: neither its electrode nor the reading that uses it is stored;
  // the short line 4 is skipped.
  EXPECT_EQ(row_count("Drillhole Electrodes"), 6);
  EXPECT_EQ(value_where("Drillhole Electrodes", "Depth", "HoleID = ? AND Station = ?",
                        {Value("DH1"), Value(2.0)})
                .as_double(),
            10);
  ASSERT_EQ(stored("ReadingID").size(), 2u);
  struct Expect {
    const char* column;
    double value;
  };
  const double d = first_reading_term();
  for (const Expect& e : {Expect{"SurveyType", 1},
                          Expect{"DataType", 1},
                          Expect{"DownholeDataType", 3},
                          Expect{"SD", 0.7},
                          Expect{"Mx", 12.5},
                          Expect{"TotalChargeability", 12.5},
                          Expect{"PrimaryVoltage", 250},
                          Expect{"TransmitterCurrent", 500},
                          Expect{"SelfPotential", 0.01},
                          Expect{"ContactResistance", 1200},
                          Expect{"ReadingChannel", 3},
                          Expect{"Gain", 2.5},
                          Expect{"MxStart", 10},
                          Expect{"MxEnd", 70},
                          Expect{"NumSamples", 2},
                          Expect{"C1Depth", 5},
                          Expect{"C2Depth", 10},
                          Expect{"P1Depth", 5},
                          Expect{"P2Depth", 10},
                          Expect{"TxLineNumber", 1},
                          Expect{"RxLineNumber", 2},
                          Expect{"ApparentResistivity", std::fabs(150 / d)},
                          Expect{"ApparentResistivityModel", -99999},
                          Expect{"MxModel", -99999}}) {
    SCOPED_TRACE(e.column);
    EXPECT_NEAR(first(e.column), e.value, 1e-6 * std::max(1.0, std::fabs(e.value)));
  }
  EXPECT_EQ(stored("TxLine")[0].as_text(), "DH1");
  EXPECT_EQ(stored("RxLine")[0].as_text(), "DH2");
  EXPECT_EQ(first("C1electrodeID"), electrode_id("DH1", 1));
  EXPECT_EQ(first("P2electrodeID"), electrode_id("DH2", 2));
  EXPECT_EQ(stored("UseReading")[0].as_long(), -1);
  const util::DateParts t = util::date_parts(first("ReadingDateTime"));
  EXPECT_EQ(std::vector<int>({t.year, t.month, t.day, t.hour, t.minute, t.second}),
            (std::vector<int>{2011, 5, 25, 13, 45, 2}));
  // The decay: the file's centres and widths, then each window's value.
  const db::DecayMatrix decay = import::decode_decay_blob(stored("ReadingData")[0].as_bytes(), 2);
  const float decay_expected[6][2] = {{20, 50},      {20, 40},      {0, 0},
                                      {8.5f, 12.5f}, {8.5f, 12.5f}, {8.5f, 12.5f}};
  for (int v = 1; v <= 6; ++v)
    for (int32_t i = 1; i <= 2; ++i)
      EXPECT_EQ(decay.at(v, i), decay_expected[v - 1][i - 1]) << "value " << v << " window " << i;
  // Reading 3: N is on cable 1 while M is on cable 2, and is found on its own hole.
  EXPECT_EQ(stored("Rx2Line")[1].as_text(), "DH1");
  EXPECT_EQ(stored("P2electrodeID")[1].as_double(), electrode_id("DH1", 2));
  // The record of the last reading holds what the store leaves to the plot-point upkeep:
  // the collars' map positions and the dipole lengths along the holes.
  const db::ReadingWithTexts& last = db::current_reading();
  EXPECT_EQ(last.MapC1X, 5000);
  EXPECT_EQ(last.MapP1X, 5010);
  EXPECT_EQ(last.MapP2X, 5000);
  EXPECT_EQ(last.TxDipole, 5);
  EXPECT_EQ(last.RxDipole, 5);
  EXPECT_EQ(processing::current_window_set().NumWindows, 2);
  EXPECT_EQ(audit_rows(),
            (std::vector<std::pair<std::string, std::string>>{
                {"Readings Data Table", "Tomography electrode locations imported from: " + file}}));
  ASSERT_EQ(dialogs_->requests.size(), 1u);
  EXPECT_EQ(dialogs_->requests[0].title, "Select MPT tomography File");
  EXPECT_FALSE(dialogs_->requests[0].save);
}

TEST_F(TomographyImportTest, VoltageLayoutTakesFactorAndVoltage) {
  choose_file("voltage.dat", std::string(kTomographyHeader) +
                                 "ID C_A E_A C_B E_B C_M E_M C_N E_N R I Q f St V\r\n"
                                 "1 1 1 1 2 2 1 2 2 a b c 0.5 0 0.125\r\n"
                                 "2 1 1 2 1 2 3 2 4 a b c 0.5 1 0.125\r\n"
                                 "#data_end\r\n");
  import_mpt_tomography_file();
  EXPECT_EQ(shown(), std::vector<std::string>{"Tomography data import complete"});
  ASSERT_EQ(stored("ReadingID").size(), 2u);
  const double d = first_reading_term();
  EXPECT_NEAR(first("GeometricFactor"), 1 / (kTomographyPi * kTomographyPi * 0.5), 1e-9);
  EXPECT_EQ(first("TransmitterCurrent"), 1000);
  EXPECT_DOUBLE_EQ(first("PrimaryVoltage"), 125);
  // The column keeps single precision.
  const double resistivity = std::fabs(125.0 / 1000 / d) / (2 * kTomographyPi);
  EXPECT_NEAR(first("ApparentResistivity"), resistivity, 1e-6 * resistivity);
  EXPECT_EQ(first("Mx"), -99999);
  EXPECT_EQ(first("MxModel"), -99999);
  // M and N each as far from A as from B: no usable term, the resistivity keeps its reset value.
  EXPECT_EQ(stored("ApparentResistivity")[1].as_double(), -9999);
  EXPECT_EQ(stored("UseReading")[1].as_long(), -1);
}

TEST_F(TomographyImportTest, ASecondRunUpdatesElectrodesAndAddsReadingsAgain) {
  const std::string text = std::string(kTomographyHeader) + kResistivityData;
  choose_file("twice.dat", text);
  import_mpt_tomography_file();
  const double id = electrode_id("DH2", 1);
  choose_file("twice.dat", text);
  import_mpt_tomography_file();
  EXPECT_EQ(row_count("Drillhole Electrodes"), 6);
  EXPECT_EQ(electrode_id("DH2", 1), id);
  EXPECT_EQ(stored("ReadingID").size(), 4u);
  EXPECT_EQ(row_count("Survey Data Files"), 1);
}

TEST_F(TomographyImportTest, RefusedFilesTellWhyAndComeBackToTheFolder) {
  struct Case {
    const char* name;
    std::string text;
    std::string message;  // the start of the one text shown
    long electrodes;
  };
  const std::string good_windows = "Data File written by ERTLab DACQ\n#TStcks\n#TW01 10\n";
  const Case cases[] = {
      {"lower_case_signature", "Data File written by ertlab DACQ\n#elec_start\n", kTomographyFormat,
       0},
      {"empty_file", "", kTomographyFormat, 0},
      {"window_before_stacks", "ERTLab\n#TW01 10\n#TStcks\n#elec_start\n",
       "An error occurred while importing the downhole electrodes: ", 0},
      {"no_electrode_section", good_windows,
       "An error occurred while importing the downhole electrodes: ", 0},
      {"no_cable_column", good_windows + "#elec_start\nNo El X Y Z\n1 1 0 0 95 0\n",
       kTomographyFormat, 0},
      {"short_electrode_line", good_windows + "#elec_start\nCable El X Y Z V\n1 1 0 0 95 0\n2\n",
       kTomographyFormat, 1},
      {"text_coordinate",
       good_windows + "#elec_start\nCable El X Y Z V\n1 1 0 0 95 0\n2 1 a 0 95 0\n",
       kTomographyFormat, 1},
      {"no_data_section", good_windows + "#elec_start\nCable El X Y Z V\n1 1 0 0 95 0\n#elec_end\n",
       "An error occurred while importing the downhole electrodes: ", 1},
      {"unknown_data_columns",
       good_windows + "#elec_start\nCable El X Y Z V\n#elec_end\n#data_start\nID A B M N\n",
       kTomographyFormat, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().Execute("DELETE * FROM [Drillhole Electrodes]");
    prompt_->clear();
    const std::filesystem::path before = start_elsewhere();
    choose_file(std::string(c.name) + ".dat", c.text);
    import_mpt_tomography_file();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].rfind(c.message, 0), 0u) << shown()[0];
    EXPECT_EQ(row_count("Drillhole Electrodes"), c.electrodes);
    EXPECT_EQ(row_count("Readings Data Table"), 0);
    EXPECT_TRUE(audit_rows().empty());
    EXPECT_EQ(std::filesystem::current_path(), before);
  }
}

TEST_F(TomographyImportTest, ACancelledNodeChoiceEndsQuietlyAfterTheElectrodes) {
  processing::processing_state().node_selection.show_dialog = [] {};
  choose_file("cancel.dat", std::string(kTomographyHeader) + kResistivityData);
  import_mpt_tomography_file();
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(row_count("Drillhole Electrodes"), 6);
  EXPECT_EQ(row_count("Readings Data Table"), 0);
  EXPECT_TRUE(audit_rows().empty());
}

}  // namespace
}  // namespace orvex::mainwin::testing
