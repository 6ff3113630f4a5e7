// Colour tables read from colour-table files: the colours a colour scheme blends when the
// image display builds its palette.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::display {

// The most colours a table holds; further rows of a file are not read.
inline constexpr int32_t colour_table_rows = 4096;

// Rows of red, green and blue, nominally 0..1, stored column by column (4096 reds, then
// greens, then blues) as the numerical library's colour routines take them.
struct ColourTable {
  int32_t count = 0;
  std::vector<float> values = std::vector<float>(3 * colour_table_rows, 0.0f);

  // 0-based row, component 0 red, 1 green, 2 blue.
  float& at(int32_t row, int component) { return values.at(index(row, component)); }
  float at(int32_t row, int component) const { return values.at(index(row, component)); }
  void set(int32_t row, float r, float g, float b) {
    at(row, 0) = r;
    at(row, 1) = g;
    at(row, 2) = b;
  }

 private:
  static size_t index(int32_t row, int component) {
    return static_cast<size_t>(component) * colour_table_rows + static_cast<size_t>(row);
  }
};

// Reads a colour table from a headed, simple or lookup column table, a palette file, a
// colour-scale file or an ENVI palette file (which is converted to headed tables beside
// it, and the user asked to choose one). status 0 when a table of at least two colours
// was read, else -1 with the reason shown.
void read_colour_table_file(const std::string& path, ColourTable& table, int32_t& status);

}  // namespace orvex::display
