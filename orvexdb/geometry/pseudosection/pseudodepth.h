// The pseudosection geometry of stored readings from their electrode positions: n-level,
// pseudodepth, reading sense and, for gradient, RIP, CSEM and crosshole readings, the
// plot point; by array type, downhole kind and plot-point convention.
#pragma once

#include "db/readings/reading_write_back.h"
#include "db/survey_database.h"

#include <cstddef>
#include <string_view>

namespace orvex::geometry {

// Recomputes the readings the condition selects (SQL without WHERE; empty: all) row by
// row.
// Never shows a message: a step that cannot be computed (a division by zero, a column the
// table lacks) is skipped and the row saved with the rest; an invalid condition changes
// nothing. A row that cannot be saved (a full disk, a locked database) keeps its stored
// values and its error goes to the caller, which reports it; rows before it stay saved.
void recalc_pseudodepth(db::SurveyDatabase& survey, std::string_view condition);
// The same on another database (one being upgraded before it becomes the open one).
void recalc_pseudodepth(kestrine::dao::Database& database, std::string_view condition);

// Where a pass's write-back numbers the columns the rules write.
struct PseudodepthColumns {
  size_t plot_point, pseudo_depth, nlevel, reading_sense;
};
// The rules for the current reading of `view` (which must hold the columns the rules read
// where the table has them: SurveyType, DownholeDataType, C1, C2, P1, P2, Dipole,
// TxDipole, RxLineNumber, NLevel), for a pass that computes more of the reading and
// writes it once: what the pass set through `out` for the reading reads as stored.
// Failures as recalc_pseudodepth's, except that nothing is written here.
void recalc_pseudodepth_of_reading(kestrine::dao::Recordset& view, db::ReadingWriteBack& out,
                                   const PseudodepthColumns& columns);

}  // namespace orvex::geometry
