// ELREC binary files: a 1029-byte preamble and one 280-byte record per reading, every
// value little-endian (16-bit integers, IEEE single precision). The preamble is made
// from the run's one clock reading, so every file of an export begins with the same
// bytes. Every record goes to the line's file and to the all-lines file, whichever are
// open. Stored nulls are written as the numbers they are.
#pragma once

#include "export/exchange/exchange_line.h"
#include "export/exchange/line_entry.h"

#include "processing/window_sets/time_window_set.h"

#include <cstdint>
#include <string>

namespace orvex::output {

inline constexpr int32_t kElrecPreambleBytes = 1029;
inline constexpr int32_t kElrecRecordBytes = 280;
// Window widths and values have this many slots each.
inline constexpr int32_t kElrecWindowSlots = 20;

// The preamble of the date (a day count with the time of day): 02 00 00 80 08,
// " Elrec Pro", two zero bytes, " at dd/mm/yyyy hh:mm:ss AM" on the 12-hour clock, zeros.
std::string elrec_preamble(double date);

// The header slot of the format table: the preamble of the run's date.
void write_elrec_file_header(OutputFile& file, const ExchangeRunValues& run);

// The files a record goes to; a null pointer is a file that is not open.
struct ElrecChannels {
  OutputFile* luf = nullptr;     // the line's file
  OutputFile* lufall = nullptr;  // the all-lines file
};

// Each value in 2, 4 or 8 little-endian bytes, appended to every open file.
void Elrec_i2_write(const ElrecChannels& channels, int16_t i2Data);
void Elrec_r4_write(const ElrecChannels& channels, float r4Data);
void Elrec_r8_write(const ElrecChannels& channels, double r8Data);

// What a record reads besides the reading.
struct ElrecRecordValues {
  int32_t survey_type = 0;  // of the reading; its array code
  bool map = false;         // map coordinates chosen
};

// The array code of a survey type: dipole-dipole 0, pole-dipole 1, pole-pole 2,
// gradient 3, dipole-pole 9, any other 0.
int16_t elrec_array_code(int32_t survey_type);

// Writes the record of a reading with the window set's widths. Throws OutputError,
// writing nothing, when the set has more windows than the record's slots.
void write_elrec_record(const ElrecChannels& channels, const LineEntry& reading,
                        const ElrecRecordValues& values, const processing::TimeWindowSet& windows);

// Why an ELREC file cannot hold the run's readings: a window set of more windows than
// the record has slots for; empty when it can.
std::string elrec_refusal(int32_t survey_type, int32_t window_count);

// The writer of the format: the record of every reading of the line.
void write_elrec_line(ExchangeLine& line);

}  // namespace orvex::output
