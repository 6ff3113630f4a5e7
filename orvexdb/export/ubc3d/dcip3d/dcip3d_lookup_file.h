// "electrodes_lookup.dat": the line names, stations and coordinates of every datum the
// UBC 3-D observation files hold, read back from the locations table, so that results
// can be tied to their readings.
#pragma once

#include <filesystem>
#include <string>

namespace orvex::output {

// Writes the file from the rows of [UBC3D Locations Table] in TxLine, RxLine order;
// `chlkup` is the coordinate header of the observation writer, and its z columns are
// written with `depth_mode`. Throws on failure (the file is then not left behind).
void write_dcip3d_lookup_file(const std::filesystem::path& path, const std::string& chlkup,
                              bool depth_mode);

}  // namespace orvex::output
