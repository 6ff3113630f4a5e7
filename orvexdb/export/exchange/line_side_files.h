// The side files of one exchange-export line: the topography file of its electrode
// elevations ("_topo.xyz") and the station file of its receiver line's stations (".stn").
#pragma once

#include "export/selection/output_selection_state.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orvex::output {

// "X,Y,Z", then each point of the list in the order collected.
void write_line_topography_file(const std::filesystem::path& path,
                                const OutputElevationList& points);

struct LineStationRow {
  double station = 0, map_x = 0, map_y = 0, elevation = 0;
};

// The stations of [Location Lookup Table] with a position and an elevation, by line and then
// by station. The table has no index that finds a line, so a run of many lines reads it
// once (no line given) rather than once a line.
class LineStations {
 public:
  // Every line's stations, or only those of `rx_line`.
  static LineStations read(const std::optional<std::string>& rx_line = std::nullopt);
  // The line's rows; null when the table has none of it. Lines are told apart as the
  // table's column is (ASCII letters in either case are one line).
  const std::vector<LineStationRow>* of_line(const std::string& rx_line) const;

 private:
  std::map<std::string, std::vector<LineStationRow>> lines_;
};

// "\Stn GridE GridN Elev", then the line's stations, by station. Nothing is written when
// the table has none; returns whether the file was written.
bool write_line_station_file(const std::filesystem::path& path, const LineStations& stations,
                             const std::string& rx_line);
bool write_line_station_file(const std::filesystem::path& path, const std::string& rx_line);

}  // namespace orvex::output
