// The files that let Res2dinv invert every line of a run in one batch and collate the
// results into one Res3dinv data set: "res2d_batch.bat", the batch work file
// "res2d.bth" and "collate_2d_3d.txt", all in the output folder.
#pragma once

#include "export/selection/output_reading_record.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::output {

// One data file of the run as the batch and collation files name it.
struct Res2dBatchEntry {
  std::string path;
  // 0 for a line that runs along Y (its name ends in N or S, in either case), else 1.
  int32_t direction = 1;
  double line_number = 0;
  double first_position = 0;  // along the line, of its first electrode
};

// The entry of a written data file, from the receiver line's file form and number and
// the pair's first record in electrode order.
Res2dBatchEntry res2d_batch_entry(const std::filesystem::path& data_file,
                                  std::string_view rx_file_form, double rx_line_number,
                                  const OutputReadingRecord& first);

// Writes the three files for the run's data files, every one of them noted.
void write_res2d_batch_files(const std::filesystem::path& output_folder,
                             const std::vector<Res2dBatchEntry>& files,
                             const std::string& parameter_file);

}  // namespace orvex::output
