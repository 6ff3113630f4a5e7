// What happens to a built column reading before and while it is stored: the array and
// instrument adjustments, the four stores of a CSEM reading and the station positions
// written beside it.
#pragma once

#include "import/import_reasons.h"
#include "geometry/elevation_triangulation.h"
#include "import/readers/columns/data/column_data_reader.h"

#include "base/text_number_map.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvex::import {

// The station positions a file gives, written once its rows are read: a line and station
// the file places at one position becomes that station; one it places at several (the
// electrodes down a hole share their line and station) is no station's position and is
// not written, so that it cannot move the electrodes of the readings that hold it.
class FileStations {
 public:
  void add(const std::string& line, double station, double map_x, double map_y, double x, double y,
           double z);
  // Writes the stations through the sink in the order first given; returns how many were
  // left out for being placed at several positions. Empties the list.
  int32_t write(const ColumnReadingSinks& sinks);
  // The stations write would store, in its order, as the rows of [Stations Table] hold
  // them.
  std::vector<geometry::StationValues> to_be_written() const;

 private:
  struct Station {
    std::string line;
    double station = 0;
    std::array<double, 5> position{};  // map X, map Y, X, Y, Z
    bool several = false;
  };
  std::vector<Station> stations_;
  // Where each line and station stands in stations_.
  kestrine::base::TextNumberMap<std::size_t> index_;
};

// The station positions the current reading's electrodes give, into `stations`, as an
// import adds them once the reading is stored: a scan gathers them so.
void add_station_locations(FileStations& stations);

// The stations a scan of the file at `path` gathered, kept for the import of that file
// that follows it; cleared by anything else.
void keep_scanned_stations(const std::string& path, const FileStations& stations);
void forget_scanned_stations();
// Those of the file at `path`, taken (nothing is kept after); empty for another file.
std::vector<geometry::StationValues> take_scanned_stations(const std::string& path);

// Why the import leaves the reading out: OtherArrayType when it passes the reading over
// for its array (a dipole missing from a dipole-dipole or pole-dipole reading). Otherwise
// none, once the RIP component and Tx line and the SMARTem24 window overlap correction are
// applied. A RIP reading without a Tx line throws std::invalid_argument.
[[nodiscard]] std::optional<ImportReason> adjust_column_reading();

// The reading to the store (four times for CSEM), unless the import keeps back readings
// the operator skipped (counted into `reasons`), then its station positions into `stations`.
// status negative when a store failed. A CSEM frequency without a window throws
// std::out_of_range.
void store_column_reading(int32_t& owner, const ColumnReadingSinks& sinks, FileStations& stations,
                          ReasonTally& reasons, int32_t& status);

}  // namespace orvex::import
