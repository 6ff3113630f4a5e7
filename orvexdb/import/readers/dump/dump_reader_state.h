// What the instrument dump readers keep between the blocks and records of one file:
// the listing waiting for the import window's text pane, the number of the block being
// decoded, whether the reading is to be stored, the stations the file gave, and the
// values the ELREC readers carry from record to record. The driver of each format
// starts it afresh for every file, so nothing of one file reaches the next.
#pragma once

#include "import/import_reasons.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvex::import {

// One receiver channel of a Zonge block. Values the block does not give stay at
// kMissing, so that no value of an earlier block reaches a reading.
struct GdpChannel {
  static constexpr float kMissing = -99999.0f;
  static constexpr int32_t kMaxHarmonics = 128;

  int32_t number = 0;
  std::string component;  // ten characters, as the file gives it
  bool in_use = false;
  // The file marks the channel, or its block, as not used (X): a reading left out, which
  // the summary counts. A reference channel is no reading, marked or not.
  bool marked_unused = false;
  float n = kMissing;
  float magnitude = kMissing;  // mV
  float phase = kMissing;      // mrad
  double resistivity = kMissing;
  double standard_deviation = kMissing;
  double self_potential = kMissing;
  double contact_resistance = kMissing;
  float primary_voltage = kMissing;  // mV
  // Harmonics (frequency domain) or windows (time domain), entry 0 the first; sized by
  // what the block gives.
  std::vector<float> amplitudes;
  std::vector<float> phases;

  // The value at a 1-based index, kMissing where the block gave none.
  float amplitude(int32_t index) const;
  float phase_at(int32_t index) const;
};

// The ELREC file being read: what its first word and header say.
struct ElrecFileState {
  int32_t elrec_file_version = 0;
  int32_t elrec_record_size = 0;
  int32_t elrec_first_record_bytes = 0;
  std::string elrec_transmitter_id;
  // What the binary header gives the record readers.
  int32_t elrec_channel_count = 0;
  int32_t elrec_array_code = 0;
  int32_t elrec_record_layout = 0;
  int32_t elrec_record_count = 0;
  // Type 215: the version word every record starts with; the records passed so far (read
  // or not), those read, and the one the end of the file cut short (0 none).
  int32_t elrec_record_version = 0;
  int32_t elrec_records_passed = 0;
  int32_t elrec_records_read = 0;
  int32_t elrec_incomplete_record = 0;
  std::vector<uint8_t> elrec_record_head;
  // The channel byte, repeat count and contact resistance of the last type-220 record
  // that carried them; records without them take these.
  uint8_t elrec_channel_byte = 0;
  float elrec_repeat_count = 0;
  float elrec_contact_resistance = 0;
};

struct DumpReaderState {
  // Listing lines and notices waiting for the text pane.
  std::string import_listing_text;
  // The display of the file listed all the readings the pane takes.
  bool listing_full = false;
  int32_t import_block_number = 0;
  // The file marks the reading being decoded as skipped (Zonge and Scintrex files).
  bool import_skip_reading = false;
  // Why the reading being decoded is left out, as its decoder found (another array type
  // or on-time than the one asked for, no positions, no station near one): the reader
  // counts it under this reason and stores nothing of it. None: the reading goes on.
  std::optional<ImportReason> left_out;
  double import_tx_station = 0;
  double import_rx_station = 0;
  std::string import_file_line_label;
  // The reader took the fixed transmitter station of the import options from the file;
  // it is given back before the next file.
  bool fixed_tx_from_file = false;
  ElrecFileState elrec;
  // The Zonge block being decoded, its first line first (at most 64 lines), and the
  // number of blocks started in the file.
  std::vector<std::string> import_block_lines;
  int32_t import_zonge_block_count = 0;
  // The gradient transmitter electrodes a Zonge set-up block gives; used when the import
  // window gives none.
  double file_gradient_c1 = -1e32;
  double file_gradient_c2 = -1e32;
  // The blocks a Scintrex or Geoterrex file has opened so far, as messages name them.
  int32_t import_block_count = 0;
  // The survey date of the IPR-12 block being decoded (a date value).
  double import_survey_date = 0;
  // The transmitter on-time in ms a Scintrex file gave; 0 until one did.
  float import_time_base = 0;
  // The receiver channels of the Zonge block being decoded.
  std::vector<GdpChannel> gdp_channels;
};

DumpReaderState& dump_reader_state();

// Leaves the reading being decoded out for `reason`, unless a reason found before holds:
// each reading is counted under one reason, the first its decoder found.
void leave_out_reading(ImportReason reason);

void reset_dump_reader_state();

// The per-file start of a dump reader: the state above afresh, the dipole spacing of
// the previous file forgotten and a fixed transmitter station that a file supplied
// given back, so that values typed in the import window alone carry over. What the
// ELREC detection learnt of the file survives, as the detection runs before the reader.
void start_dump_file();

}  // namespace orvex::import
