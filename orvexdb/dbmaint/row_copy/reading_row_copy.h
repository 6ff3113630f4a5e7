// Copying one reading between a reading record and the current row of a recordset over
// [Readings Data Table], for the database merge, the EM averaging and the predicted-data
// import. The window-set cursor (the [Output Time Windows] recordset of the open survey
// database) is the hand-over between the two: the read leaves it on the reading's set,
// and the write stores the ID of the row it stands on. Nothing may move it in between.
#pragma once

#include "db/readings/reading_record.h"

#include "dao/dao.h"

#include <cstdint>

namespace orvex::dbmaint {

// Fills the record from the current row. Every field the row supplies is assigned: a
// Null or missing column, or one that cannot be read, gives the field's unset value
// (-1e32 for coordinates, -99999 for other numbers, an empty text), so nothing is
// carried over from a row read before; Null also has its own rules (DataType 1, DataMask
// 0, DetrendMethod and TelluricMethod -1, Tx2 and Rx2 from the Tx and Rx line, Dipole
// from RxDipole). A reading with samples gets its decay from the blob (values the blob
// lacks are -1e32); one without keeps the record's decay. With `translate` a window-set
// ID goes through the merge's map first. TimeWindows becomes the ID of the set found in
// the open database, or -1 when none was found; a found set without a chargeability
// window (MxStart or MxEnd 0) takes the reading's when 0 < MxStart < MxEnd. Owner and
// survey file ID keep their values when Null. Never fails.
void read_reading_record(kestrine::dao::Recordset& rs, bool translate, int32_t& owner,
                         int32_t& survey_file_id, db::ReadingWithTexts& record);

// Stores the record into the current row, which the caller has opened for adding or
// editing, and updates it. The plot point, dipoles and geometric factor of a reading
// that is not TEM are derived from its stations; a TEM reading keeps its plot point and
// its own receiver offsets, and has pseudodepth 0, n-level 0 and sense 1. The receiver
// offsets of other readings are P1 less the middle of C1 and C2, per axis, where those
// coordinates are set. A decay reading whose set was found is linked to the row the
// window-set cursor stands on, one whose set was not found to none (-1). Database errors
// pass to the caller with the row left open.
void write_reading_record(int32_t owner, int32_t survey_file_id, const db::ReadingWithTexts& record,
                          kestrine::dao::Recordset& rs);

}  // namespace orvex::dbmaint
