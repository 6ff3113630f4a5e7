// Inversion results written into the stored readings they belong to: finding the first
// row through the reading index or the listed reading IDs, writing the observed, error
// and model columns by file type, and the walk over every further row of the datum.
#pragma once

#include "db/readings/reading_record.h"
#include "db/survey_database.h"

#include <cstdint>

namespace orvex::import {

struct InversionDatum {
  int32_t import_file_type = 0;
  int32_t data_part = 0;
  bool merge_by_location_table = false;
  int32_t matched_downhole_type = 0;
  // A Res2dinv or Res3dinv result filed as new readings: the first ReadingID of the
  // readings its file stored (0 before its first). The criteria searches match only rows
  // below it, so that a datum repeating an earlier one of the file is a reading of its
  // own, as a repeat measurement is, instead of being written into the earlier one.
  int32_t first_own_reading_id = 0;
};

// How the first row of a datum was placed.
struct InversionPosition {
  enum class Outcome { positioned, not_found, cancelled } outcome = Outcome::positioned;
  int32_t index_position = -1;  // position in the reading index's line order, or -1
  int32_t listed_position = 0;  // listed reading ID reached, or 0
};

// Through the location table: positions the readings recordset on the datum's first
// stored row, or finds the line node a new row goes under (owner_id may be replaced by
// the user's choice); is_new tells which. The caller starts the edit: a new row when
// is_new, else an edit of the current row.
InversionPosition position_by_location_table(db::SurveyDatabase& survey, int32_t& owner_id,
                                             const db::ReadingWithTexts& reading, bool& is_new,
                                             int32_t& line_node);

// The values the datum writes, worked out once from the reading as handed in.
struct InversionValues {
  double primary_voltage, resistivity, resistivity_error, resistivity_model;
  double mx, mx_error, mx_model;
  double default_resistivity_error;
  bool mx_given;
  // UseRes of a new row: for a Res2dinv or Res3dinv datum the reading's, which the result
  // import turns off for a negative apparent resistivity or none at all; on otherwise.
  bool resistivity_used;
};
InversionValues inversion_values(const InversionDatum& datum, const db::ReadingWithTexts& reading);

// Writes the datum into the row being added or edited (not updated).
void write_inversion_result(kestrine::dao::Recordset& rs, const InversionDatum& datum,
                            const InversionValues& values, bool is_new);

// After the first row has been updated: writes the datum into every further row it
// belongs to, giving the event loop a turn before each.
void walk_inversion_rows(db::SurveyDatabase& survey, const InversionDatum& datum,
                         const InversionValues& values, const db::ReadingWithTexts& reading,
                         int32_t line_node, InversionPosition position);

}  // namespace orvex::import
