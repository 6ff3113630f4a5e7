// A column file imported into a survey database through the reading store, with the
// station positions of its elevation column written to [Stations Table] beside the
// readings, all in one bulk-write scope.
#include "reading_store_test_support.h"

#include "dbmaint/locations/location_state.h"
#include "import/completion/reading_geometry.h"
#include "import/driver/import_file_types.h"
#include "import/readers/columns/data/column_data_reader.h"
#include "import/readers/columns/header/column_header_scan.h"
#include "import/readers/columns/mapping/column_mapping_install.h"
#include "import/store/reading_store_state.h"

#include <sstream>

namespace orvex::import::testing {
namespace {

using ColumnDataStoreTest = ReadingStoreTest;

// The header scan, then the data through the reading store, as the column reader runs them.
ReaderCall import_column_text(std::istringstream& file, int32_t node) {
  ReaderCall call;
  call.action = kImport;
  call.file = &file;
  call.owner = node;
  scan_data_file_header(call);
  EXPECT_EQ(call.error_text, "");
  if (!call.error_text.empty()) return call;
  file.clear();
  file.seekg(0);
  read_column_data_file(call);
  return call;
}

TEST_F(ColumnDataStoreTest, ReadingsAndStationPositionsStored) {
  import_state().import_file_type = kFileTypeKeywordColumns;
  const int32_t node = add_node("Survey");
  std::istringstream file(
      "LINE 100N DIPOLE=50 ARRAY=DIPOLE-DIPOLE\nC1 C2 P1 P2 VP I MX C1Z\n"
      "0 50 100 150 12.5 1.2 5 310\n50 100 150 200 8 1 6 320\n");
  // The store names the file's window set, new to the database, once.
  prompt_->queue_input("Column file windows");
  const ReaderCall call = import_column_text(file, node);
  ASSERT_EQ(call.status, 0) << import_window_state().text_pane;
  EXPECT_EQ(call.reading_counter, 2);

  auto rs = db().OpenRecordset("SELECT C1, P2, Mx, TxLine FROM [Readings Data Table] ORDER BY C1");
  std::vector<std::vector<double>> readings;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    readings.push_back({rs.Fields(0).value().as_double(), rs.Fields(1).value().as_double(),
                        rs.Fields(2).value().as_double()});
    EXPECT_EQ(rs.Fields(3).value().as_text(), "100N");
  }
  EXPECT_EQ(readings, (std::vector<std::vector<double>>{{0, 150, 5}, {50, 200, 6}}));

  auto st = db().OpenRecordset(
      "SELECT SurveyLine, Station, Elevation FROM [Stations Table] ORDER BY Station");
  std::vector<std::pair<double, double>> stations;
  for (; !st.IsEOF(); st.MoveNext()) {
    EXPECT_EQ(st.Fields(0).value().as_text(), "100N");
    stations.emplace_back(st.Fields(1).value().as_double(), st.Fields(2).value().as_double());
  }
  EXPECT_EQ(stations, (std::vector<std::pair<double, double>>{{0, 310}, {50, 320}}));
  EXPECT_EQ(dbmaint::location_state().stored_location_count, 2);
}

// A reading stored with its resistivity off is counted under the import's reason, or as
// the file gives it when the file's own use-resistivity column turned it off; one the
// column turned back on is not counted.
TEST_F(ColumnDataStoreTest, ResistivityOffIsCountedByItsReason) {
  import_state().import_file_type = kFileTypeKeywordColumns;
  const int32_t node = add_node("Survey");
  reading_store_state().file_notes = StoredFileNotes{};
  std::istringstream file(
      "LINE 100N DIPOLE=50 ARRAY=DIPOLE-DIPOLE\nC1 C2 P1 P2 VP I RHO USERES\n"
      "0 50 100 150 12.5 1.2 * REJECT\n"
      "50 100 150 200 8 1 -5 NO\n"
      "100 150 200 250 8 1 -5 YES\n"
      "150 200 250 300 8 1 20 YES\n");
  prompt_->queue_input("Column file windows");
  const ReaderCall call = import_column_text(file, node);
  ASSERT_EQ(call.status, 0) << import_window_state().text_pane;
  EXPECT_EQ(call.reading_counter, 4);
  const StoredFileNotes& notes = reading_store_state().file_notes;
  for (const ImportReasonRow& row : kImportReasons) {
    if (row.effect == ReasonEffect::ValueChanged) continue;
    const bool counted =
        row.reason == ImportReason::OffInFile || row.reason == ImportReason::NegativeResistivity;
    EXPECT_EQ(notes.reasons.count(row.reason), counted ? 1 : 0) << row.name;
  }
  auto off = db().OpenRecordset("SELECT COUNT(*) FROM [Readings Data Table] WHERE UseRes = 0");
  EXPECT_EQ(off.Fields(0).value().as_long(), 2);
}

}  // namespace
}  // namespace orvex::import::testing
