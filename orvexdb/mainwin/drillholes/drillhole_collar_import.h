// "Drillhole Collars" of the "Import Data" menu: a text file of collars (hole name,
// local and map position, collar elevation, end of hole, azimuth and dip) into
// [Drillhole Collars], one row per hole.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvex::mainwin {

// Which columns follow the hole name, chosen by the file's header line.
enum class CollarLayout {
  Plain,     // X, Y, RL, Azimuth, Dip, EOH
  MapFirst,  // MapX, MapY, RL, EOH, X, Y (the header names "HOLE-ID")
  MapLast,   // X, Y, RL, EOH, MapX, MapY (the header names "MAPX")
};

CollarLayout collar_layout(std::string_view header);

struct CollarRow {
  std::string HoleID;
  double HoleNumber = 0;
  double X = 0, Y = 0;
  float RL = 0;
  double MapX = 0, MapY = 0;
  float EOH = 0;
  float Azimuth = 0;
  float Dip = 90;
};

// The row a data line gives, or nothing when the line is to be skipped (no field after
// the hole name, X or Y missing or not numeric, or a map layout whose end of hole is
// given without both map fields). Optional fields are read until the first missing or
// non-numeric one. A row that gives no map position is placed on the map at its local
// X and Y, never at the position of another row.
std::optional<CollarRow> parse_collar_line(std::string_view line, CollarLayout layout);

// Reads the file (its first line is always the header) and adds or replaces the row of
// each hole named, then writes the audit row. Errors pass to the caller; the rows
// stored before stay.
void import_drillhole_collar_file(const std::string& path);

// The menu command: asks for the file, imports it, tells the outcome, and leaves the
// current folder as it found it.
void menu_import_drillhole_collars();

}  // namespace orvex::mainwin
