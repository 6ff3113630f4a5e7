// The downhole tomography file of a cross-hole resistivity and IP survey (the MPT format
// that the ERTLab acquisition program writes): its electrodes placed down the holes in
// [Drillhole Electrodes], the file registered, and every reading stored as a crosshole
// dipole-dipole reading under the node the user chooses. No menu offers it; the holes
// must have collars whose HoleNumber is the file's cable number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvex::mainwin {

// The two layouts of the data lines, told apart by their column line.
enum class TomographyLayout {
  None,         // neither: the file is refused
  Resistivity,  // "ID      A      B      M      N": resistivity, voltage and IP windows
  Voltage,      // "ID", "C_A" and "E_A": factor, status and voltage
};

TomographyLayout tomography_layout(std::string_view column_line);

// A resistivity-layout date field, "20110525_134502": 1900-01-01 advanced by the years,
// months and days after 1900-01-01, then by the time of day, each part the leading
// number of its characters. A day value.
double tomography_date(std::string_view field);

// What a run over a file came to.
enum class TomographyImportResult {
  Imported,     // the readings are stored
  WrongFormat,  // the file is not of the format (electrodes read before it stay)
  Ended,        // the registration failed, the node selection was cancelled or a reading
                // could not be stored (the store has told why)
};

// The run after the file was chosen: ends the working copy, reads the windows, places
// the electrodes, registers the file, asks for the node and stores the readings, then
// shows the data again and writes the audit row. Errors pass to the caller.
TomographyImportResult import_tomography_file(const std::string& path);

// Asks for the file, runs the import and tells its outcome, and leaves the current
// folder as it found it. Returns at once while the main window is busy.
void import_mpt_tomography_file();

}  // namespace orvex::mainwin
