// "Downhole Electrodes" of the "Import Data" menu: a text file of electrodes placed down
// holes (hole, station, depth, optionally X, Y, Z) into [Drillhole Electrodes], and the
// depth and electrode ID of each into the stored readings that use its hole and station.
#pragma once

#include <string>
#include <string_view>

namespace orvex::mainwin {

// Whether the header line names the columns this import needs: LINE or HOLE, STATION
// and DEPTH (any letter case).
bool is_downhole_electrode_header(std::string_view header);

// Whether the header carries the coordinates: it holds each of the letters X, Y and Z
// somewhere (any letter case).
bool downhole_header_has_coordinates(std::string_view header);

// Outcome of a run over one file.
enum class DownholeImportResult { Imported, WrongFormat };

// Reads the file: refuses it (nothing written) when its header does not fit; otherwise
// ends the working copy, adds or updates one electrode row per hole and station (the
// station keyed to two decimals), writes each electrode's depth and ID into the
// readings whose line names the hole and whose station is the station rounded to a
// whole number, marks them downhole data, and writes the audit row. Errors pass to the
// caller; what was written before stays.
DownholeImportResult import_downhole_electrode_file(const std::string& path);

// The menu command: asks for the file, imports it, tells the outcome, rebuilds the
// working copy of the node on display and leaves the current folder as it found it.
void menu_import_downhole_electrodes();

}  // namespace orvex::mainwin
