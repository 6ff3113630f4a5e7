// Every reason of the import summary (import/import_reasons.h) has a file here that the
// program's own import reads and decides it for one reading: the summary must name that
// reading under the reason's own words, and under no other reason. A reason added to the
// table without a case here, or a reading its deciding line leaves to be counted under
// another reason, fails naming the reason.
#include "../import/zonge_reader_test_support.h"
#include "../support/elrec_binary_test_support.h"
#include "../support/real_import_test_support.h"
#include "../support/zonge_avg_test_lines.h"

#include "db/survey_recordsets.h"
#include "import/import_options.h"
#include "import/import_reasons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace orvex::import::testing {
namespace {

// The older Syscal headings; a row gives A, B, M, N, Rho, M, Vp and In. The row of
// kAgreeing gives values that agree with one another: no reason of the import's.
constexpr const char* kSyscalHead =
    "Syscal Pro export\nLINE 0N\nEl-array,Spa.1,Spa.2,Spa.3,Spa.4,Rho,Dev.,M,Sp,Vp,In\n";

std::string syscal(const std::string& row) { return std::string(kSyscalHead) + row + "\n"; }

// A Zonge AVG file of one station of the GDP layout, dated as `date` gives: its
// summary line and one harmonic.
std::string zonge_avg_station(const std::string& date) {
  std::string text = "\\ AVG data file\r\nARRAY=GRAD\r\nASPACE=25\r\nTX.GDPSTN=1\r\n";
  for (const char* value : {"120", "10M"})
    text += orvex::testing::zonge_avg_station_line("0.125", value, date) + "\r\n";
  return text;
}

// The lines of a summary after its first (the records imported).
std::vector<std::string> lines_after_the_first(const std::string& summary) {
  std::vector<std::string> lines;
  std::size_t at = summary.find("\r\n");
  while (at != std::string::npos) {
    const std::size_t next = summary.find("\r\n", at + 2);
    lines.push_back(summary.substr(at + 2, next == std::string::npos ? next : next - at - 2));
    at = next;
  }
  return lines;
}

class ImportReasonsTest : public RealImportTest {
 protected:
  // The survey as it was before any file: each case imports into an empty one.
  void empty_survey() {
    for (const char* sql : {"DELETE FROM [Readings Data Table]", "DELETE FROM [Survey Data Files]",
                            "DELETE FROM [Output Time Windows]", "DELETE FROM [Stations Table]",
                            "DELETE FROM [Survey Structure] WHERE ID > 7 AND ID <> ?"})
      db().Execute(sql, std::string(sql).find('?') == std::string::npos
                            ? std::vector<kestrine::dao::Value>{}
                            : std::vector<kestrine::dao::Value>{kestrine::dao::Value(node_)});
    db::reopen_readings_recordset();
    survey().stations.rs.Requery();
  }
  // A Prosys file (ELREC binary records of type 220) of these records, imported as the
  // Import button does.
  void import_prosys(const std::string& name, const std::vector<ProsysRecord>& records) {
    prompt_->queue_input("Prosys windows");
    import_own_file(name, prosys_file(records));
  }
  // A Prosys file of the one record of ip_l1_1_mg.bin whose current the instrument wrote
  // as its 9999 mA mark and whose values give no other reason: its header, then the record.
  std::string prosys_9999_current() {
    const std::filesystem::path file = kestrine::testing::testdata("iris-prosys/ip_l1_1_mg.bin");
    std::string bytes(std::filesystem::file_size(file), '\0');
    std::ifstream(file, std::ios::binary)
        .read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    constexpr std::size_t kHeader = 1029, kRecord = 304;
    for (std::size_t at = kHeader; at + kRecord <= bytes.size(); at += kRecord) {
      float current = 0, rho = 0;
      std::memcpy(&current, bytes.data() + at + 4 + 68, sizeof current);
      std::memcpy(&rho, bytes.data() + at + 4 + 72, sizeof rho);
      if (current == 9999 && rho > 0) return bytes.substr(0, kHeader) + bytes.substr(at, kRecord);
    }
    ADD_FAILURE() << "ip_l1_1_mg.bin holds no record of 9999 mA";
    return {};
  }
};

TEST_F(ImportReasonsTest, EachReasonIsCountedUnderItsOwnWords) {
  struct Case {
    ImportReason reason;
    std::function<void()> import;
    // The summary's line for the one reading that the reason took, as the user reads it.
    std::string line;
    // The lines after it of the other reasons the same reading gives, where the format
    // cannot give it without them.
    std::vector<std::string> also = {};
  };
  const std::string agreeing = "DD,0,1,4,5,113.10,0.1,1.5,0.2,-30.000,50.000";
  const Case cases[] = {
      {ImportReason::OtherArrayType,
       [&] {
         // Dipole-dipole asked for: a row whose transmitter electrodes coincide has no Tx
         // dipole.
         ImportWindowControls& c = import_window_state().controls;
         c.arraytype.items.clear();
         for (const ArrayTypeItem& item : kArrayTypeItems) c.arraytype.items.push_back(item.text);
         c.arraytype.select(1);
         c.ignore_other_array_data = true;
         prompt_->queue_input("Mx window");
         import_own_file("other.dat",
                         "LINE 100N DIPOLE=50\nC1_LINE C1 C2 P1 P2 VP I MX\n"
                         "100 0 50 100 150 12.5 1.2 5\n100 50 50 150 200 8 1 6\n");
         c.ignore_other_array_data = false;
         c.arraytype.select(0);
       },
       "1 reading of another array type: passed over, as \"Ignore data not of specified "
       "type\" asks"},
      {ImportReason::OtherOnTime,
       [&] {
         // The record's on-time is 500 ms.
         ImportWindowControls& c = import_window_state().controls;
         c.select_on_time = true;
         c.on_time = "2000";
         import_prosys("on_time.bin", {ProsysRecord{}});
         c.select_on_time = false;
         c.on_time.clear();
       },
       "1 reading of another on-time than the one specified: passed over, as \"Specify "
       "on-time\" asks"},
      {ImportReason::MarkedBadByOperator,
       [&] {
         ImportWindowControls& c = import_window_state().controls;
         c.skip_bad_data = true;
         ProsysRecord marked;
         marked.skip = 1;
         import_prosys("marked.bin", {marked});
         c.skip_bad_data = false;
       },
       "1 reading marked as bad by the operator: passed over, as \"Ignore data skipped by "
       "operator\" asks"},
      {ImportReason::MarkedUnusedInFile,
       [&] {
         // A Zonge GDP dump of two channels, the second marked X: one reading stored, one
         // left out. The resistivity is the one the Vp, current and electrodes give.
         const std::string channel = "4 15.2M 12.5 143256.6 3I 0.5 10 2.5K";
         prompt_->queue_input("GDP windows");
         import_own_file("marked.gdp",
                         setup_block({}) + data_block({.channels = {channel_line(1, channel),
                                                                    channel_line(2, channel, 'X')},
                                                       .section = window_section(2, 10)}));
       },
       "1 reading the file marks as not used (an X on its channel or block): left out"},
      {ImportReason::NoCurrentNorVpPassedOver,
       [&] {
         ImportWindowControls& c = import_window_state().controls;
         c.skip_bad_data = true;
         import_own_file("nothing.csv", syscal("DD,0,1,3,4,55.00,0.0,0.0,0.0,0.000,0.000"));
         c.skip_bad_data = false;
       },
       "1 reading with neither a measured current nor a Vp: passed over, as \"Ignore data "
       "skipped by operator\" asks"},
      {ImportReason::NoStationNearby,
       [&] {
         // The one station lies far from every map position of the record (C1 at 1000, 5000).
         db().Execute(
             "INSERT INTO [Stations Table] (ID, SurveyLine, Station, LocalX, LocalY, MapX, "
             "MapY, Elevation) VALUES (1, '100N', 0, 0, 100, 50, 50, 0)");
         survey().stations.rs.Requery();
         ImportWindowControls& c = import_window_state().controls;
         c.convert_map_to_local = true;
         ProsysRecord far;
         far.coordinates = {1000, 1100, 1200, 1300, 5000, 5000, 6000, 6000, 0, 0, 0, 0};
         // The scan before the import asks whether to take the distant station of each
         // electrode; the import, with nobody to ask, leaves the reading out.
         for (int electrode = 0; electrode < 4; ++electrode)
           prompt_->queue_answer(kestrine::prompt::Answer::Yes);
         import_prosys("far.bin", {far});
         c.convert_map_to_local = false;
       },
       "1 reading with an electrode more than 10 from every station of the Stations Table: left "
       "out"},
      {ImportReason::NoElectrodePositions,
       [&] {
         ProsysRecord unplaced;
         unplaced.coordinates = {};
         import_prosys("unplaced.bin", {unplaced});
       },
       "1 reading with all four electrode positions 0: left out"},
      {ImportReason::UnreadDate,
       [&] {
         // A Zonge file names no line: the window gives it.
         ImportWindowControls& c = import_window_state().controls;
         c.tx_line_number[0] = c.rx_line_number[0] = "100N";
         import_own_file("undated.avg", zonge_avg_station("2004-13-01"));
         c.tx_line_number[0].clear();
         c.rx_line_number[0].clear();
       },
       "1 reading has a date that cannot be read: stored with the date of the import",
       // A Zonge file gives the resistivity and the current, never a Vp.
       {"1 reading without a Vp in the file: stored with the Vp their resistivity, current and "
        "electrode positions give"}},
      {ImportReason::NegativeResistivity,
       [&] {
         import_own_file("negative.csv", syscal("DD,0,1,3,2,-9.42,0.1,1.5,0.2,-50.000,100.000"));
       },
       "1 reading with a negative apparent resistivity: stored as its absolute value, with the "
       "resistivity off"},
      {ImportReason::CurrentMark9999,
       [&] {
         write_file("unmeasured.bin", prosys_9999_current());
         prompt_->queue_input("Prosys windows");
         import_own_files({"unmeasured.bin"});
       },
       "1 reading without a measured current (the instrument wrote 9999 mA): stored with the "
       "resistivity off"},
      {ImportReason::CurrentZeroOrNone,
       [&] { import_own_file("zero.csv", syscal("DD,0,1,3,4,55.00,0.0,0.0,0.0,-12.000,0.000")); },
       "1 reading without a measured current (a current of 0 or none): stored with the file's "
       "resistivity and Vp, with the resistivity off"},
      {ImportReason::TwoElectrodesAtOnePlace,
       [&] { import_own_file("shared.csv", syscal("DD,0,1,1,2,55.00,0.0,0.0,0.0,-12.000,3.000")); },
       "1 reading with two electrodes at one place (no geometric factor): stored without a "
       "resistivity, with the resistivity off"},
      {ImportReason::NoVpNorResistivity,
       [&] {
         import_own_file("unmeasured.csv", syscal("DD,0,1,3,4,0.00,0.0,0.0,0.0,0.000,50.000"));
       },
       "1 reading with neither a Vp nor a resistivity above 0: stored without a resistivity, "
       "with the reading off"},
      {ImportReason::OffInFile,
       [&] {
         prompt_->queue_input("Column file windows");
         import_own_file("rejected.txt",
                         "LINE 100N DIPOLE=50 ARRAY=DIPOLE-DIPOLE\nC1 C2 P1 P2 VP I RHO USERES\n"
                         "0 50 100 150 12.5 1.2 * REJECT\n");
       },
       "1 reading with the resistivity off as the file gives it"},
      {ImportReason::NoCurrentNorVp,
       [&] { import_own_file("nothing.csv", syscal("DD,0,1,3,4,55.00,0.0,0.0,0.0,0.000,0.000")); },
       "1 reading with neither a measured current nor a Vp (a current of 0 or none, and a Vp of "
       "0 or none): stored with the reading off"},
      {ImportReason::FileResistivityDiffers,
       [&] {
         import_own_file("edited.csv", syscal("DD,0,1,4,5,56.55,0.1,1.5,0.2,-30.000,50.000"));
       },
       "1 reading whose resistivity in the file is not the one their Vp, current and electrode "
       "positions give (by up to 50.0 %): stored with the resistivity these give"},
      {ImportReason::CurrentSignDropped,
       [&] { import_own_file("sign.csv", syscal("DD,0,1,3,4,150.80,0.1,1.5,0.2,0.002,-0.001")); },
       "1 reading with a negative current in the file: stored as its magnitude, as every "
       "current is"},
      {ImportReason::VpFromResistivity,
       [&] {
         import_own_file("novp.csv",
                         "Syscal Pro export\nLINE 0N\nEl-array,Spa.1,Spa.2,Spa.3,Spa.4,Rho,Dev.,M,"
                         "Sp,In\nDD,0,1,4,5,113.10,0.1,1.5,0.2,50.000\n");
       },
       "1 reading without a Vp in the file: stored with the Vp their resistivity, current and "
       "electrode positions give"},
  };
  // A reading whose values agree, for the summary without a reason.
  empty_survey();
  import_own_file("agreeing.csv", syscal(agreeing));
  EXPECT_EQ(summary(), "Number of records imported: 1");

  // The largest difference of the one reading of FileResistivityDiffers.
  ReasonTally largest_half;
  largest_half.note_resistivity_difference(0.5);
  for (const ImportReasonRow& row : kImportReasons) {
    SCOPED_TRACE(row.name);
    const Case* found = nullptr;
    for (const Case& c : cases)
      if (c.reason == row.reason) found = &c;
    if (found == nullptr) {
      ADD_FAILURE() << "no case here decides the reason " << row.name;
      continue;
    }
    empty_survey();
    prompt_->clear();
    found->import();
    // The case's line is the row's, so that the table words what the user reads.
    EXPECT_EQ(found->line, reason_line(row, 1, largest_half))
        << "the table's words for " << row.name;
    std::vector<std::string> expected{found->line};
    expected.insert(expected.end(), found->also.begin(), found->also.end());
    EXPECT_EQ(lines_after_the_first(summary()), expected)
        << "the reading deciding " << row.name
        << " is not counted under its own words alone: " << summary();
  }
}

// A column file whose use column marks one reading bad, read with and without "Ignore
// data skipped by operator": with it the reading is passed over and the summary says so
// beside the records read; without it the reading is stored and nothing is said of it.
TEST_F(ImportReasonsTest, ColumnReadingsTheOperatorSkippedAreCountedWhenPassedOver) {
  const std::string file =
      "LINE 100N DIPOLE=50 ARRAY=DIPOLE-DIPOLE\nC1 C2 P1 P2 VP I USEDATA\n"
      "0 50 100 150 12.5 1.2 1\n50 100 150 200 8 1 0\n";
  const std::string passed_over =
      "1 reading marked as bad by the operator: passed over, as \"Ignore data skipped by "
      "operator\" asks";
  ImportWindowControls& c = import_window_state().controls;
  for (const bool skip : {true, false}) {
    SCOPED_TRACE(skip ? "skipped readings ignored" : "skipped readings kept");
    empty_survey();
    prompt_->clear();
    c.skip_bad_data = skip;
    prompt_->queue_input("Column file windows");
    import_own_file("skipped.txt", file);
    c.skip_bad_data = false;
    EXPECT_EQ(readings(), skip ? 1 : 2);
    const std::string said = summary();
    EXPECT_TRUE(said.starts_with("Number of records imported: 2")) << said;
    const std::vector<std::string> lines = lines_after_the_first(said);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), passed_over), skip ? 1 : 0) << said;
  }
}

// An ELREC file read with "Ignore data not of specified type": its readings of another
// array are passed over, and the summary says how many beside the records it read, so that
// the readings read are those stored and those it names.
TEST_F(ImportReasonsTest, ElrecReadingsOfAnotherArraySayHowManyWerePassedOver) {
  empty_survey();
  ImportWindowControls& c = import_window_state().controls;
  c.arraytype.items.clear();
  for (const ArrayTypeItem& item : kArrayTypeItems) c.arraytype.items.push_back(item.text);
  c.arraytype.select(1);  // Dipole-Dipole
  c.ignore_other_array_data = true;
  std::vector<ProsysRecord> records(3);
  records[1].array_code = records[2].array_code = 1;  // pole-dipole
  import_prosys("mixed.bin", records);
  c.ignore_other_array_data = false;
  c.arraytype.select(0);
  EXPECT_EQ(readings(), 1);
  const std::string said = summary();
  EXPECT_TRUE(said.starts_with("Number of records imported: 3\r\n")) << said;
  const std::vector<std::string> lines = lines_after_the_first(said);
  ASSERT_FALSE(lines.empty()) << said;
  EXPECT_EQ(lines[0],
            "2 readings of another array type: passed over, as \"Ignore data not of specified "
            "type\" asks");
}

}  // namespace
}  // namespace orvex::import::testing
