// The end messages of an export run, as the user reads them: the system's words, then
// the folder the files went to.
#pragma once

#include "export/output_left_out.h"

#include <filesystem>
#include <string>

namespace orvex::output {

inline std::string data_output_done_in(const std::filesystem::path& folder) {
  return "Data output complete\n\nThe files are in " + folder.string();
}

// The end message of a run that wrote one file of all lines: it names that file.
inline std::string data_output_done_in(const std::filesystem::path& folder,
                                       const std::string& all_lines_file) {
  return data_output_done_in(folder) + "\n\nAll lines are in the file " + all_lines_file;
}

// The question before a run replaces files already in the output folder, naming the
// first (relative to the folder) and counting the others.
inline std::string replace_question(const std::string& first, int more = 0) {
  const std::string lead = "The output folder already holds the file " + first;
  if (more == 0) return lead + ", which this export would replace. Replace it?";
  return lead + " and " + std::to_string(more) + (more == 1 ? " more file" : " more files") +
         " this export would replace. Replace them?";
}

// The same question when the folder also holds definitions an ASEG GDF run left beside
// files this export replaces, which it would remove: the first named, the others counted.
inline std::string replace_question(const std::string& first, int more,
                                    const std::string& first_stale, int more_stale) {
  auto files = [](int n) { return std::to_string(n) + (n == 1 ? " more file" : " more files"); };
  std::string text = "The output folder already holds the file " + first;
  text += more == 0 ? ", which this export would replace, and "
                    : " and " + files(more) + " this export would replace, and ";
  text += "the file " + first_stale;
  text += more_stale == 0
              ? ", which describes an older file of that name and which this export would remove"
              : " and " + files(more_stale) +
                    " that describe older files of those names, which this export would remove";
  return text + ". Replace them?";
}

// The line an end message that counts something left out starts with: how the readings
// chosen add up.
inline std::string chosen_readings_text(int chosen, int taken, int data) {
  return "\n\nOf the " + std::to_string(chosen) + (chosen == 1 ? " reading" : " readings") +
         " chosen, " + std::to_string(taken) + " gave " + std::to_string(data) +
         (data == 1 ? " datum." : " data.");
}

inline std::string processing_done_in(const std::filesystem::path& folder) {
  return "Processing complete\n\nThe files are in " + folder.string();
}

}  // namespace orvex::output
