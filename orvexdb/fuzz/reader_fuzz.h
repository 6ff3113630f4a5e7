// The fuzz targets of the instrument readers hand their input to the import driver the
// way the import window's "Scan File" does: as a file of the format the target reads,
// decoded and listed, nothing stored. Each input starts from a fresh import state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace orvex::fuzz {

// Writes the input to a file of the given name in the process's own folder (removed
// when the process ends) and returns its path.
std::string write_input(const std::string& name, const uint8_t* data, std::size_t size);

// Fresh import state with the program's readers installed and a prompt that shows
// nothing and takes the first button and any offered text.
void start_input();

// The ELREC format code the detection finds in the file (-1 none); it also sets the
// state the detection leaves for the readers, as the import window's run does.
int32_t detect_elrec(const std::string& path);

// The whole import-window detection of the file's format (-1 unknown).
int32_t detect_format(const std::string& path);

// Scans the file through the import driver as the given format code.
void scan(const std::string& path, int32_t code);

// The input without its first byte, which the target used to choose something.
struct Choice {
  uint8_t pick = 0;
  const uint8_t* data = nullptr;
  std::size_t size = 0;
};
Choice split_choice(const uint8_t* data, std::size_t size);

}  // namespace orvex::fuzz
