// What a press wrote, compared run with run: a digest of every file under its folder,
// its name and its bytes, with the texts of the time of the press masked (the title lines
// say when a file was written, a section grid file's first line its month and year).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orvex::bench {

// The program's date values when a press began and ended (util::now_date).
struct PressTime {
  double first = 0, last = 0;
};

// Hex text, 16 digits, of the files (named relative to `folder`, in the order given).
std::string written_files_digest(const std::vector<std::filesystem::path>& files,
                                 const std::filesystem::path& folder, const PressTime& time);

}  // namespace orvex::bench
