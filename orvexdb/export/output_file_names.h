// The names of the files an export writes. The name of a file the user chose follows
// the save dialogs' rule (paths::with_default_extension): the format's extension is
// added only to a name that has none.
#pragma once

#include <string>
#include <string_view>

namespace orvex::output {

// The default name of a data file: the stem, "_emc" for EM-corrected data, "." and the
// format's extension ("Line_100N_emc.dat").
std::string output_file_name(std::string_view stem, std::string_view extension,
                             bool em_corrected = false);

// A line label in the form file names carry: the zeros after the decimal point, and
// the point itself when nothing follows it, dropped before the direction letter
// (1200.50N gives 1200.5N, 100.00E gives 100E); a label without "." stays as it is.
std::string line_file_form(std::string_view label);

}  // namespace orvex::output
