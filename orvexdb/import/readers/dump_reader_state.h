// What the instrument dump readers keep between the blocks and records of one file:
// the listing waiting for the import window's text pane, the number of the block being
// decoded, whether the reading is to be stored, the stations the file gave, and the
// values the ELREC readers carry from record to record. The driver of each format
// starts it afresh for every file, so nothing of one file reaches the next.
#pragma once

#include <cstdint>
#include <string>

namespace orvex::import {

// The ELREC file being read: what its first word and header say.
struct ElrecFileState {
  int32_t elrec_file_version = 0;
  int32_t elrec_record_size = 0;
  int32_t elrec_first_record_bytes = 0;
  std::string elrec_transmitter_id;
};

struct DumpReaderState {
  // Listing lines and notices waiting for the text pane.
  std::string import_listing_text;
  int32_t import_block_number = 0;
  // The reading being decoded is not to be stored (the file marks it so, or its array
  // type is not the one asked for).
  bool import_skip_reading = false;
  double import_tx_station = 0;
  double import_rx_station = 0;
  std::string import_file_line_label;
  // The reader took the fixed transmitter station of the import options from the file;
  // it is given back before the next file.
  bool fixed_tx_from_file = false;
  ElrecFileState elrec;
};

DumpReaderState& dump_reader_state();
void reset_dump_reader_state();

// The per-file start of a dump reader: the state above afresh, the dipole spacing of
// the previous file forgotten and a fixed transmitter station that a file supplied
// given back, so that values typed in the import window alone carry over. What the
// ELREC detection learnt of the file survives, as the detection runs before the reader.
void start_dump_file();

}  // namespace orvex::import
