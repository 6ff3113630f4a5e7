// What the ELREC text and block decoders share: the start of a record, the decay laid
// out from the current window set, the electrode stations from the file's Tx and Rx
// locations, the on-time filter and the completion of a kept reading.
#pragma once

#include "import/driver/reader_call.h"

#include <stdexcept>
#include <string>

namespace orvex::import {

// A field of a record that failed its test; the message names the field and its text.
struct RecordFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The number a field reads as; a field that is not numeric fails with the message
// followed by the field.
double checked_number(const std::string& text, const std::string& message);

// The measured values and electrode positions reset, the line labels the import window
// did not fix emptied.
void start_elrec_record();

// NumSamples and the decay of current_reading from the current window set: centres,
// widths, zero, and unset values.
void lay_out_decay();
// Rows 1 and 2 of the decay again from the current window set.
void rewrite_decay_times();

// Shifts the Tx and Rx locations by the coordinate convention of the import (-1 counts
// as closest when `none_is_closest`), the Tx location only for dipole-dipole.
void apply_convention(double& t, double& r, double a, bool dipole_dipole, bool none_is_closest);
// C1, C2, P1, P2 from the shifted locations: two transmitter electrodes for
// dipole-dipole only.
void set_dipole_stations(double t, double r, double a, bool dipole_dipole);

// SurveyType and ArrayTypeName of the reading, and the import's array name: from the
// record's array code (0 dipole-dipole, 1 pole-dipole, 2 pole-pole, 3 gradient) when the
// import fixes no type, else the fixed type (dipole-pole named only where the record
// type knows it). True when the import fixes a type, is to ignore other arrays and the
// record's code names another array.
bool set_elrec_array_type(int32_t code, bool names_dipole_pole);

// The positions an instrument writes for an electrode it does not have: within 0.01 of
// 99999.99, within 0.1 of 100099 or of 99999, exactly 9999999, or not a number. Every
// ELREC record kind takes its stations and coordinates through this one test.
bool is_instrument_null(double value);
// The value, or -99999 when it is an instrument's null.
double without_instrument_null(double value);

// A line label is a number, followed by a direction letter or not.
bool line_label_is_numeric(const std::string& label);

// Marks the reading being imported when the current a Prosys record gives in mA is the
// instrument's 9999, which it writes for a current it did not measure: such a reading is
// stored with its resistivity off.
void mark_9999_current(double file_milliamps);
// The reader stores the current's magnitude: a negative one of the file is counted for the
// summary.
void mark_current_magnitude(double file_milliamps);

// The reading is rejected when the import asks for one on-time and this one differs
// from it by more than 0.1.
bool rejected_by_on_time(float on_time);

// The geometry completed, the listing line written (unless `listed` is false) and, for
// an export listing, the reading handed to the scan hook.
void complete_elrec_reading(const ReaderCall& call, bool listed = true);

// A record cut short by the end of the data: not a reading. Status 1 (the normal end)
// with a notice in the text pane.
void record_incomplete(ReaderCall& call);
// The same, naming the record by its number in the data.
void record_incomplete(ReaderCall& call, int32_t record);

}  // namespace orvex::import
