// Readings of a survey database of the older layout (a [Survey Header] with a
// CorvelVersion column): its one window definition, and each reading row turned into a
// reading record under a line node of the merged readings.
#pragma once

#include "db/readings/reading_record.h"
#include "db/survey_database.h"

#include "dao/dao.h"

#include <cstdint>
#include <vector>

namespace orvex::import {

// The window definition of an older file: the ordinate values in row order (as many as
// the table has rows), the chargeability window and the slots of the first and last
// window width.
struct OlderWindowDefinition {
  std::vector<float> ordinates;
  float mx_start = 0;
  float mx_end = 0;
  int32_t first_width = 0;
  int32_t last_width = 0;
};

// Reads "SELECT * FROM [Readings Ordinate Table]". Without rows only last_width becomes
// 0. Never reports a failure; the outputs keep what they had received.
void read_corvel_ordinates(kestrine::dao::Recordset& ordinates, OlderWindowDefinition& windows);

// What the merge sets up before the first reading: the older file's [Line List Table],
// the root node of the merged readings and the slot of the first window width. The
// window set is the program's current one.
struct OlderMergeContext {
  kestrine::dao::Recordset* line_list = nullptr;
  int32_t root_node_id = 0;
  int32_t first_width = 0;
};

// Fills the record (reset first) from the joined row of the older readings and finds or
// adds the line node under the root node; line_node receives its ID. A step that cannot
// be carried out is skipped.
void import_corvel_reading(db::SurveyDatabase& survey, kestrine::dao::Recordset& row,
                           const OlderMergeContext& context, db::ReadingWithTexts& record,
                           int32_t& line_node);

}  // namespace orvex::import
