// One row of the display query as a display reading: the loaded columns converted to the
// reading's values with their null rules, the decay decoded as it lies in the blob (now or
// when its cell is shown), and the model differences and misfits derived.
#pragma once

#include "db/readings/field_order.h"
#include "db/readings/reading_record.h"
#include "util/runtime/mx_window.h"

#include "dao/dao.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace orvex::display {

// Where each column the display reads stands in one recordset, found at its first read
// (keyed by the column name's text in the program, which stays in place). A row asks for
// about a hundred fields, so the column asked in the same place as for the row before is
// answered inline.
class DisplayRowColumns {
 public:
  // The field of the column in any letter case; nullptr when the recordset has none.
  const kestrine::dao::Field* find(kestrine::dao::Recordset& rs, const char* column) {
    return order_.index(column, [&] { return look_up(rs, column); });
  }
  // A new row is read from its first column.
  void start_row() { order_.start_row(); }
  // The columns asked for that the recordset lacks.
  const std::vector<const char*>& absent() const { return absent_; }

 private:
  const kestrine::dao::Field* look_up(kestrine::dao::Recordset& rs, const char* column);
  std::unordered_map<const char*, int> positions_;
  std::vector<const char*> absent_;
  std::vector<kestrine::dao::Field> fields_;                // the recordset's, by index, kept whole
  db::BasicFieldOrder<const kestrine::dao::Field*> order_;  // as the last row read them
};

// Every column a display reading of a survey type can be read from, for a query that
// reads only those.
const std::vector<const char*>& display_reading_columns(int32_t survey_type);

// Reads the current row. A Null in a column without a rule of its own gets the neutral
// value of its kind (text "", numbers -99999, flags false) and sets `repaired`. A Null
// ReadingData of a reading with samples, or a column the row lacks, throws. A row whose
// own Mx window is empty or reversed gets `mx_fallback` (the caller's preferred window).
db::ReadingWithTexts display_reading_from_row(kestrine::dao::Recordset& rs, int32_t survey_type,
                                              const util::MxWindow& mx_fallback, bool& repaired);
// The same for every row of one recordset, its columns found once.
db::ReadingWithTexts display_reading_from_row(kestrine::dao::Recordset& rs,
                                              DisplayRowColumns& columns, int32_t survey_type,
                                              const util::MxWindow& mx_fallback, bool& repaired);
// Whether a display reading's decay is read with its row or left in the row, to be read
// when it is shown (a Null decay of a reading with samples throws either way).
enum class DecayRead { WithRow, WhenShown };

// The same into `r`, a default record (a load fills its table of readings in place).
void read_display_reading(kestrine::dao::Recordset& rs, DisplayRowColumns& columns,
                          int32_t survey_type, const util::MxWindow& mx_fallback, bool& repaired,
                          db::ReadingValues& r, DecayRead decay = DecayRead::WithRow);
// The decay of a display reading from its stored ReadingData, as the load reads it.
void read_display_decay(const kestrine::dao::Value& blob, db::ReadingValues& r);

// The model difference and misfit of an observed value: -9999 both when the observed or
// model value is -9990 or below or the error is not above 0.
void derive_misfit(double observed, double model, double error, double& difference, double& misfit);

}  // namespace orvex::display
