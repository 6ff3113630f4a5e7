// The rows the reading store writes besides the reading's own: the line node in
// [Survey Structure], the columns of a new reading row with its collar and stations.
#pragma once

#include "db/readings/field_order.h"
#include "db/readings/reading_record.h"
#include "db/survey_database.h"

#include "dao/dao.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace orvex::import {

// The ID of the node "Line <label>" under the owner, added when missing; with an empty
// receiver line label the owner itself. Uses the survey-tree recordset.
int32_t find_or_create_line_node(db::SurveyDatabase& survey, int32_t owner_id);

// The ID of the node "Line <label>" under the owner; -1 when there is none.
int32_t existing_line_node(db::SurveyDatabase& survey, int32_t owner_id, const std::string& label);

// The field of the readings view of that name: found by name once for each view and
// then by its position, which is checked against the name on every use (a view opened
// again on a changed table finds it by name again). The name asked for after the one
// asked last time is tried before a search.
kestrine::dao::Field reading_field(kestrine::dao::Recordset& rs, std::string_view column);

// The fields of the readings view a new row is written in, kept in the order they are
// asked for (db::BasicFieldOrder) for the view's fields as they stand
// (Recordset::FieldsId); a name asked elsewhere in that order is looked up through
// reading_field. begin() with each row.
class NewRowFields {
 public:
  void begin(kestrine::dao::Recordset& rs);
  kestrine::dao::Field operator()(kestrine::dao::Recordset& rs, const char* column);

 private:
  std::uint64_t fields_id_ = 0;
  db::BasicFieldOrder<kestrine::dao::Field> order_;
};

// Writes every column of a new reading row that the reading carries (the row is being
// added in `rs`), with the collar of a downhole receiver hole, the plot point and the
// stations of the electrodes.
void write_new_reading_columns(db::SurveyDatabase& survey, kestrine::dao::Recordset& rs,
                               int32_t line_node, int32_t survey_file_id,
                               const db::ReadingWithTexts& reading, NewRowFields& fields);

}  // namespace orvex::import
