// The IP batch definition file (".ipb") of an exchange export that writes every line
// into a folder of its own: each line's data file with the captions a plotting batch
// needs. The program writes it and never reads it.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orvex::output {

// One line's entry, its fields in the order the file lists them.
struct IPBatchRecord {
  std::string data_file;
  std::string array_caption;
  std::string sense_caption;
  int32_t spacing_flag = 0;
  std::string first_spacing_caption;
  std::string spacing_caption;
  std::string remote_caption;
  std::string version_caption;
  std::string line_caption;
  std::string tx_line_caption;
};

// The records of a run, in the order of its lines; the head's four texts and number are
// written as they stand (empty and 0).
struct IPBatchList {
  std::vector<IPBatchRecord> records;
  std::array<std::string, 4> header_texts;
  float header_number = 0;
};

// What a line's record is made from, taken when its file names are set.
struct IPBatchLine {
  std::string data_file;        // full path of the line's data file
  std::string array_type_text;  // the window's array-type list
  std::string Rxch, Txch;       // the line's trimmed labels
  std::string TxLine;           // the raw transmitter label
  int32_t survey_type = 0;
  bool sense_chosen = false;  // the Data Sense list has an item chosen
  int32_t sense_data = 0;     // its item data
  double line_dipole = 0;
  double first_c2 = 0;  // C2 of the line's first reading
};

IPBatchRecord ip_batch_record(const IPBatchLine& line);

// Writes the file: the head, then 38 lines per record; every line ends with CR LF.
void write_ip_batch_file(const std::filesystem::path& path, const IPBatchList& list);

}  // namespace orvex::output
