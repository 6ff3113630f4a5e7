// Reading UBC observed and predicted data files into a survey database: the layouts,
// the header and line checks, the questions, the values and errors stored, the
// companion file and the data no stored reading takes.
#include "reading_store_test_support.h"

#include "db/db_helpers.h"
#include "db/readings/reading_records_state.h"
#include "import/window/import_window_state.h"
#include "import/readers/inversion/ubc_readers.h"
#include "import/completion/reading_geometry.h"
#include "util/runtime/event_pump.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>

namespace orvex::import::testing {
namespace {

using kestrine::prompt::Answer;
using ::testing::HasSubstr;

class UbcReaderTest : public ReadingStoreTest {
 protected:
  void SetUp() override {
    ReadingStoreTest::SetUp();
    node_ = add_node("Survey");
  }
  ReaderCall read(int32_t type, const std::string& text, int32_t action = kImport,
                  int32_t file_index = 0) {
    import_state().import_file_type = type;
    std::istringstream in(text);
    ReaderCall call;
    call.action = action;
    call.file = &in;
    call.file_index = file_index;
    call.owner = node_;
    import_ubc_predicted_data(call);
    return call;
  }
  static void tx_line(const std::string& label, double number) {
    ImportDipole& tx = import_state().import_tx_dipole;
    tx.Line = label;
    tx.LineNumber = number;
  }
  int32_t rows() {
    return db()
        .OpenRecordset("SELECT COUNT(*) FROM [Readings Data Table]")
        .Fields(0)
        .value()
        .as_long();
  }
  std::vector<std::string> shown() const { return prompt_->texts(); }
  static const std::string& pane() { return import_window_state().text_pane; }
  int32_t node_ = 0;
};

TEST_F(UbcReaderTest, BlockedPotentialFileGivesVoltsErrorsAndNoCarriedError) {
  tx_line("100N", 100);
  // A pole-pole pair r apart: |G| = 1 / r, F = 0.01.
  const double r = 1 / (2 * std::numbers::pi * 0.01);
  std::ostringstream text;
  text << "Observed potentials\r\n24, 1, 1\r\n0.0, 0.0, 2\r\n"
       << r << " " << r << " 0.5 0.002\r\n"
       << 2 * r << " " << 2 * r << " 0.25\r\n";
  db::current_reading().ArrayTypeName = "Pole-Pole";
  import_options().import_survey_type = 5;
  const ReaderCall call = read(100, text.str());
  EXPECT_EQ(call.status, 0);
  EXPECT_EQ(call.reading_counter, 2);
  EXPECT_THAT(pane(), HasSubstr("Tx line : 1 : 0.0, 0.0, 2\r\n"));
  ASSERT_EQ(rows(), 2);
  auto rs = db().OpenRecordset(
      "SELECT PrimaryVoltage, ApparentResistivity, ApparentResistivityError, UseReading FROM "
      "[Readings Data Table] ORDER BY ReadingID");
  EXPECT_NEAR(rs.Fields(0).value().as_double(), 500, 1e-9);
  // Resistivities are kept in single precision.
  EXPECT_NEAR(rs.Fields(1).value().as_double(), 50, 1e-4);
  EXPECT_NEAR(rs.Fields(2).value().as_double(), 0.2, 1e-6);
  rs.MoveNext();
  EXPECT_NEAR(rs.Fields(0).value().as_double(), 250, 1e-9);
  // The second receiver line gives no error: it does not take the first one's.
  EXPECT_EQ(rs.Fields(2).value().as_double(), -9999);
}

TEST_F(UbcReaderTest, PoleFlagsLineIsPassedOverOnlyOnce) {
  tx_line("100N", 100);
  const std::string text = "Title\r\n24, 1, 1\r\n24, 1, 1\r\n10 20 0.1\r\n";
  const ReaderCall call = read(100, text, kScan);
  EXPECT_EQ(call.status, 0);
  EXPECT_EQ(call.reading_counter, 1);
  EXPECT_THAT(pane(), HasSubstr("Tx line : 1 : 24, 1, 1\r\n"));
}

TEST_F(UbcReaderTest, NamedArrayAndFlatLayouts) {
  // Named array: lines 1 and 2 are not data; then one datum a line.
  ReaderCall call = read(100,
                         "Line 100\r\ndipole-dipole\r\n0 10 20 30 0.5 0.01\r\n"
                         "10 20 30 40 0.4 0.01\r\n0 0 1 ! IP data\r\n",
                         kScan);
  EXPECT_EQ(call.reading_counter, 2);
  // Flat, with the title line passed over.
  call = read(100, "Observed\r\n0 0 20 30 0.5\r\n0 0 30 40 0.4\r\n0 0 40 50 0.3\r\n", kScan);
  EXPECT_EQ(call.reading_counter, 3);
}

TEST_F(UbcReaderTest, IpFilesAndCommonCurrentFilesAreRecognisedByTheirHeader) {
  const std::string ip = "APPARENT CHARGEABILITIES\r\nIPTYPE=1\r\n0 10 20 30 5.5\r\n";
  ReaderCall call = read(100, ip, kScan, 0);
  EXPECT_EQ(call.status, -1);
  EXPECT_THAT(shown(),
              ::testing::ElementsAre("You have supplied an IP file for the resistivity data"));
  prompt_->clear();
  call = read(100, ip, kScan, 1);
  EXPECT_EQ(call.status, 0);
  EXPECT_EQ(call.reading_counter, 1);

  prompt_->clear();
  call = read(100, "COMMON_CURRENT\r\n-100 -100 2\r\n-50 -50 0.1\r\n0 0 0.2\r\n", kScan);
  EXPECT_EQ(call.status, -1);
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_THAT(shown()[0], HasSubstr("COMMON_CURRENT"));
}

TEST_F(UbcReaderTest, InvalidTransmitterLineEndsTheFile) {
  prompt_->queue_answer(Answer::Yes);
  prompt_->queue_answer(Answer::No);
  const ReaderCall call = read(103, "100 200 300 400\r\n", kImport);
  EXPECT_EQ(call.status, -1);
  EXPECT_EQ(shown().back(), "The Tx line was invalid: 100 200 300 400");
  // Nothing holds the database: a plain write goes through.
  db().Execute("INSERT INTO [Survey Structure] (Name, Owner) VALUES ('x', 1)");
}

// A receiver count no whole number holds is no count: the Tx line is refused, not
// converted (1e30 and inf are seen).
TEST_F(UbcReaderTest, ReceiverCountBeyondAWholeNumberRefusesTheTxLine) {
  const struct {
    int32_t type;
    std::string tx;
  } cases[] = {
      {103, "100 200 150 200 1e30"},
      {103, "100 200 150 200 1e999"},
      {103, "100 200 0 150 200 0 -1e30"},
      {100, "0.0, 0.0, 1e30"},
  };
  for (const auto& c : cases) {
    prompt_->clear();
    tx_line("100N", 100);
    // A 2-D file is in the blocked layout: pole flags, then a Tx line and its receivers.
    const std::string head = c.type == 100 ? "Observed\r\n24, 1, 1\r\n" : "Observed\r\n";
    const ReaderCall call = read(c.type, head + c.tx + "\r\n10 20 0.5\r\n", kScan);
    EXPECT_EQ(call.status, -1) << c.tx;
    ASSERT_FALSE(shown().empty()) << c.tx;
    EXPECT_EQ(shown().back(), "The Tx line was invalid: " + c.tx);
  }
}

TEST_F(UbcReaderTest, ThreeDimensionalQuestionsAreAskedOnceARun) {
  const std::string text = "100 200 150 200 1\r\n110 200 120 200 0.5\r\n";
  prompt_->queue_answer(Answer::No);
  ReaderCall call = read(103, text, kImport, 0);
  EXPECT_EQ(call.status, -1);
  EXPECT_EQ(import_options().ubc_import_answer, -1);

  prompt_->clear();
  prompt_->queue_answer(Answer::Yes);
  prompt_->queue_answer(Answer::Yes);
  call = read(103, text, kImport, 0);
  EXPECT_EQ(call.status, 0);
  EXPECT_EQ(shown().size(), 2u);
  EXPECT_EQ(shown()[1], "Are the electrode locations Map coordinates");
  EXPECT_EQ(import_options().ubc_import_answer, 1);
  // Nothing stored lies at those map coordinates.
  EXPECT_EQ(call.reading_counter, 0);
  EXPECT_THAT(pane(),
              HasSubstr("Data location was not matched in the database : 110 200 120 200 0.5\r\n"));

  prompt_->clear();
  call = read(103, text, kImport, 1);
  EXPECT_EQ(call.status, 0);
  EXPECT_TRUE(shown().empty());
}

TEST_F(UbcReaderTest, TwoDimensionalLineChecks) {
  const std::string text = "Observed\r\n0 0 20 30 0.5\r\n";
  // No stored reading: no line to take.
  prompt_->queue_answer(Answer::Ok);
  ReaderCall call = read(101, text);
  EXPECT_EQ(call.status, -1);
  EXPECT_EQ(prompt_->shown().at(0).title, "An error occurred decoding line 0");

  ReadingWithTexts first = surface_reading(0);
  ASSERT_EQ(store(node_, first), 0);
  tx_line("", db::kNullValue);
  prompt_->clear();
  call = read(101, text);
  EXPECT_EQ(call.status, 0);
  EXPECT_EQ(import_state().import_tx_dipole.Line, "100N");
  EXPECT_EQ(import_state().import_tx_dipole.LineNumber, 100);

  // The given line is compared without regard to case.
  tx_line("100n", 100);
  prompt_->clear();
  EXPECT_EQ(read(101, text).status, 0);
  tx_line("200N", 200);
  EXPECT_EQ(read(101, text).status, -1);
  EXPECT_EQ(shown().back(),
            "The specified line number does not match any existing line in the database");

  ReadingWithTexts second = surface_reading(0);
  second.TxLine = "300N";
  ASSERT_EQ(store(node_, second), 0);
  tx_line("", db::kNullValue);
  prompt_->clear();
  EXPECT_EQ(read(101, text).status, -1);
  EXPECT_EQ(shown().back(),
            "There is more than one line in the database, so you need to specifiy the line number "
            "when importing 2D inversion files");

  tx_line("100N", db::kNullValue);
  prompt_->clear();
  EXPECT_EQ(read(100, text).status, -1);
  EXPECT_EQ(shown().back(), "You need to specify the Tx line for 2D inversion data");
}

TEST_F(UbcReaderTest, CompanionLinesWriteOnlyIntoTheReadingTheyName) {
  ReadingWithTexts a = surface_reading(0);
  ASSERT_EQ(store(node_, a), 0);
  const int32_t id_a = last_row().Fields("ReadingID").value().as_long();
  ReadingWithTexts b = surface_reading(300);
  ASSERT_EQ(store(node_, b), 0);
  const int32_t id_b = last_row().Fields("ReadingID").value().as_long();
  survey().readings.rs.Requery();

  write_file("VP_data_import.dat", "0 0 1 1 ! 1 " + std::to_string(id_a) + "\r\n0 0 1 1 ! 7 " +
                                       std::to_string(id_b) + "\r\n0 0 1 1 ! 3 ReadingID\r\n");
  import_options().import_companion_file = path("VP_data_import.dat");
  prompt_->queue_answer(Answer::Yes);
  prompt_->queue_answer(Answer::No);
  const std::string text =
      "100 200 150 200 3\r\n110 200 120 200 0.5 0.01\r\n110 200 120 200 0.6 0.01\r\n"
      "110 200 120 200 0.7 0.01\r\n";
  const ReaderCall call = read(104, text);
  EXPECT_EQ(call.status, 0);
  EXPECT_EQ(call.reading_counter, 1);
  auto model = [&](int32_t id) {
    return db()
        .OpenRecordset(
            "SELECT ApparentResistivityModel FROM [Readings Data Table] WHERE "
            "ReadingID = ?",
            {Value(id)})
        .Fields(0)
        .value();
  };
  EXPECT_FALSE(model(id_a).is_null());
  const Value other = model(id_b);
  EXPECT_TRUE(other.is_null() || other.as_double() != model(id_a).as_double());
  EXPECT_THAT(pane(), HasSubstr("names no stored reading for datum 2"));
  EXPECT_THAT(pane(), HasSubstr("names no stored reading for datum 3"));
  EXPECT_EQ(rows(), 2);
}

TEST_F(UbcReaderTest, LocalCoordinatesFindTheStoredReadingWithItsReceiversExchanged) {
  ReadingWithTexts stored = surface_reading(0);
  ASSERT_EQ(store(node_, stored), 0);
  survey().readings.rs.Requery();
  prompt_->queue_answer(Answer::Yes);
  prompt_->queue_answer(Answer::No);
  // The file gives P1 and P2 the other way round from the stored reading.
  const ReaderCall call = read(104, "0 100 50 100 1\r\n200 100 150 100 0.5\r\n");
  EXPECT_EQ(call.status, 0);
  EXPECT_EQ(call.reading_counter, 1);
  EXPECT_EQ(rows(), 1);
  const ImportState& s = import_state();
  EXPECT_EQ(s.import_tx_dipole.Line, "100N");
  EXPECT_EQ(s.import_rx_dipole.ElectrodeB.Station, 200);
  auto rs = db().OpenRecordset("SELECT ApparentResistivityModel FROM [Readings Data Table]");
  EXPECT_FALSE(rs.Fields(0).value().is_null());
  EXPECT_GT(rs.Fields(0).value().as_double(), 0);
}

TEST_F(UbcReaderTest, TwoDimensionalLocationRowsMatchWithinATolerance) {
  db().Execute(
      "CREATE TABLE [UBC2D Locations Table] (ID COUNTER, TxLine TEXT(32), RxLine TEXT(32), "
      "Tx2Line TEXT(32), Rx2Line TEXT(32), C1 DOUBLE, C2 DOUBLE, P1 DOUBLE, P2 DOUBLE, "
      "C1X DOUBLE, C1Y DOUBLE, C1Z DOUBLE, C2X DOUBLE, C2Y DOUBLE, C2Z DOUBLE, P1X DOUBLE, "
      "P1Y DOUBLE, P1Z DOUBLE, P2X DOUBLE, P2Y DOUBLE, P2Z DOUBLE)");
  db().Execute(
      "INSERT INTO [UBC2D Locations Table] (TxLine, RxLine, Tx2Line, Rx2Line, C1, C2, P1, P2, "
      "C1X, C1Y, C1Z, C2X, C2Y, C2Z, P1X, P1Y, P1Z, P2X, P2Y, P2Z) VALUES ('100N', '100N', "
      "'100N', '100N', 10, 20, 30, 12.125, 102.5, 100, 0, 103.5, 100, 0, 104.5, 100, 0, 105.5, "
      "100, 0)");
  ImportOptions& o = import_options();
  o.import_use_location_table = -1;
  o.inversion_location_recordset =
      db::open_kept(db(), "SELECT * FROM [UBC2D Locations Table] ORDER BY TxLine,RxLine");
  // The second datum is at no row: it must not take the row the first one found.
  const ReaderCall call = read(100, "Observed\r\n10 20 30 12.125 0.5\r\n10 20 30 13 0.5\r\n");
  EXPECT_EQ(call.status, 0);
  EXPECT_THAT(pane(), HasSubstr("Data location was not matched in the database : 10 20 30 13 0.5"));
  EXPECT_THAT(pane(), ::testing::Not(HasSubstr("not matched in the database : 10 20 30 12.125")));
  // The first datum reached the store with the row's lines and unrounded coordinates; no
  // stored reading takes it, which the closing line reports.
  const db::ReadingWithTexts& r = db::current_reading();
  EXPECT_EQ(r.TxLine, "100N");
  EXPECT_EQ(r.C1X, 102.5);
  EXPECT_EQ(r.C2X, 103.5);
  EXPECT_EQ(r.P2, 12.125);
  EXPECT_THAT(pane(), HasSubstr("Number of readings skipped: 1\r\n"));
}

}  // namespace
}  // namespace orvex::import::testing
