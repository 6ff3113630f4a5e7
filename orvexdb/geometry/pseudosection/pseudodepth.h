// The pseudosection geometry of stored readings from their electrode positions: n-level,
// pseudodepth, reading sense and, for gradient, RIP, CSEM and crosshole readings, the
// plot point; by array type, downhole kind and plot-point convention.
#pragma once

#include "db/readings/reading_write_back.h"
#include "db/survey_database.h"

#include <array>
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
// The columns the rules read, in the order PseudodepthReads keeps them.
enum class PseudodepthRead : size_t {
  SurveyType,
  DownholeDataType,
  C1,
  C2,
  P1,
  P2,
  Dipole,
  TxDipole,
  RxLineNumber,
  NLevel,
  Count
};
// Where a view and a pass's write-back hold the columns the rules read, found by name
// once for a walk of the view: the rules read each reading's columns by position. Valid
// while the view stays open on the same table and the write-back names the same columns.
struct PseudodepthReads {
  static constexpr size_t kCount = static_cast<size_t>(PseudodepthRead::Count);
  PseudodepthReads(kestrine::dao::Recordset& view, const db::ReadingWriteBack& out);
  std::array<int, kCount> in_view;  // -1 where the view lacks the column
  std::array<int, kCount> in_out;   // the write-back's number, -1 where it has none
};

// The rules for the current reading of `view` (which must hold the columns the rules read
// where the table has them: SurveyType, DownholeDataType, C1, C2, P1, P2, Dipole,
// TxDipole, RxLineNumber, NLevel), for a pass that computes more of the reading and
// writes it once: what the pass set through `out` for the reading reads as stored.
// Failures as recalc_pseudodepth's, except that nothing is written here.
// `reads` is where `view` and `out` hold what the rules read.
void recalc_pseudodepth_of_reading(kestrine::dao::Recordset& view, db::ReadingWriteBack& out,
                                   const PseudodepthColumns& columns,
                                   const PseudodepthReads& reads);

}  // namespace orvex::geometry
