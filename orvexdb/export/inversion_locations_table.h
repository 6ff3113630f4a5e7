// The work tables that remember, for the readings written to a 3-D inversion input,
// the line labels and electrode positions exactly as written, so that the result
// imports can find each datum's reading.
#pragma once

#include "dao/prepared_write.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace orvex::output {

// Drops the table (name trimmed of blanks) when it exists and makes it again, empty:
// ID COUNTER, TxLine, RxLine, Tx2Line, Rx2Line TEXT(32), DownholeDataType LONG, C1, C2,
// P1, P2 and the X, Y, Z of C1, C2, P1 and P2 as DOUBLE, in that order. When the table
// existed, a failure of any step is passed over (noted in the debug log): a caller that
// then cannot use the table fails there. When it did not, a failed CREATE reaches the
// caller.
void create_inversion_locations_table(std::string_view table_name);

// The writers' location rows are stored this many to a statement: the engine's own work
// for each statement (the table's counter, its start and its end) is then shared.
inline constexpr int kLocationRowsAtOnce = 50;

// Stores the rows `rows` keeps, a failure noted in the debug log and passed over: for the
// end of a writer's table whose rows added before a failure are kept as the rest are.
void store_kept_rows_unreported(kestrine::dao::RowInsert& rows) noexcept;

// One row of a locations table: the reading's line names, its downhole data type, the
// stations and the electrode positions as the writer wrote them (x, y, z of C1, C2, P1
// and P2).
struct InversionLocationRow {
  std::string_view tx_line, rx_line, tx2_line, rx2_line;
  int32_t downhole_data_type = 0;
  std::array<double, 4> stations{};
  std::array<std::array<double, 3>, 4> positions{};
};

// The row of a reading record (an output record or the reading layout), its positions
// left for the caller.
template <class Record>
InversionLocationRow inversion_location_row(const Record& r) {
  InversionLocationRow row;
  row.tx_line = r.TxLine, row.rx_line = r.RxLine, row.tx2_line = r.Tx2Line,
  row.rx2_line = r.Rx2Line;
  row.downhole_data_type = r.DownholeDataType;
  row.stations = {r.C1, r.C2, r.P1, r.P2};
  return row;
}

// Rows added to a locations table of the open survey database through prepared INSERTs
// of several rows each, inside the bulk scope or transaction the caller holds: a survey's
// thousands of rows cost less than the engine's own insert of a row at a time. The rows
// are numbered by the table's counter in the order they are added.
class InversionLocationRows {
 public:
  // Raises the database's error when the table is not there.
  explicit InversionLocationRows(std::string_view table_name);
  // The rows added and not yet stored are stored, a failure then unreported (noted in
  // the debug log), so that the rows added before a failure are kept as the rest are.
  ~InversionLocationRows();
  InversionLocationRows(const InversionLocationRows&) = delete;
  InversionLocationRows& operator=(const InversionLocationRows&) = delete;
  // Adds the row, line names trimmed of blanks; the rows are stored some at a time.
  void add(const InversionLocationRow& row);
  // Stores the rows added so far: before the caller's scope commits or the table is read.
  // Raises the database's failure.
  void finish() { rows_.flush(); }

 private:
  kestrine::dao::RowInsert rows_;
};

}  // namespace orvex::output
