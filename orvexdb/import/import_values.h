// The conventions every importer turns raw file values into: the coordinate scale,
// offset and rounding of the import options, the line-label grammar (a number and one
// direction letter, 100N, 250.5W, whose signed number follows the letter), and the
// unset values a reading starts from.
#pragma once

#include "db/readings/reading_record.h"
#include "import/import_reasons.h"

#include <cstdint>
#include <optional>
#include <string>

namespace orvex::import {

// Rounds, offsets and scales an X (index 0) or Y (index 1) value with the import
// options, in the caller's precision. Index -1, and values within 0.999 of 99999 or
// -99999 (file nulls), are never changed.
void scale_import_value(int32_t index, double& value);
void scale_import_value(int32_t index, float& value);

// Scales the line number as a Y value (N/S lines) or an X value (E/W lines) and writes
// the label again from it: whole, or with one decimal when more than 0.05 from a whole
// number, followed by the old label's letter turned to the number's sign.
void format_line_label(std::string& label, double& number);

// Parses a line label into its normalised form and signed number (unless keep is -1),
// then forces its letter to `direction` (force -1) or sets `direction` from the letter
// (force 0). An empty label, and a label whose letter has no digit before it, throw
// std::invalid_argument.
void decode_line_label(int16_t keep, int16_t force, int32_t& direction, std::string& label,
                       double& number);

// The same for the transmitter line of the import, after which the label is written
// again from its scaled number; a forced E/W direction also gives the receiver line
// the transmitter's letter.
void decode_current_tx_line();

// The measured values of current_reading and the electrode positions of both import
// dipoles back to unset; decay values 4 to 6 of windows 1 to n too.
void reset_reading_record(int32_t n);

// The file gives an electrode's X, Y and elevation: neither coordinate is the file null
// (-99999), and the elevation is set and no file null either (within 1 of -99999, as a
// column's scale leaves it).
bool position_given_in_3d(double x, double y, double z);

// A Vp the file gives per unit of current (the import's "un-normalise Vp") times the
// reading's current. A current of 0 or none was not measured: the file's Vp is kept.
void unnormalise_primary_voltage(db::ReadingWithTexts& r);

// What every reading of a file takes from the import options before its rows are read:
// the data type and array type, all use flags on, one repeat and the Mx window.
void start_reading_from_options(db::ReadingWithTexts& r);

// Why the import keeps the reading back from the store: "Ignore data skipped by operator"
// is on and the reading is off, marked so by the operator (MarkedBadByOperator) or by the
// import for having neither a current nor a Vp (NoCurrentNorVpPassedOver). None: it is
// stored.
[[nodiscard]] std::optional<ImportReason> kept_back_reason();

// Called first in every import run and before the main window's imports detect a file.
void import_start_hook();

// Writes the decoded reading to the open export listing (owner above 0).
void scan_reading_hook(int32_t owner);

}  // namespace orvex::import
