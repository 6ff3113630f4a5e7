// The names of one transmitter/receiver line pair of a 2-D export: the pair taken from
// a line-list entry, the line numbers read from names, the file form of a line name and
// the pair's base file name and folder. Line names come from imported files, so the
// names made from them are cleaned before they become paths.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace orvex::output {

// One line pair and the condition that selects its readings (without WHERE).
struct LinePair {
  std::string tx_line;
  double tx_line_number = 0;
  std::string tx_file_form;
  std::string rx_line;
  double rx_line_number = 0;
  std::string rx_file_form;
  std::string clause;
};

// The receiver and transmitter names of a line-list text " Rx: <rx> Tx: <tx>": each the
// text after its ":" up to the first blank. Only for a text without a kept entry: names
// holding blanks or ":" cannot be read back from it.
void parse_line_entry(std::string_view entry, std::string& rx_line, std::string& tx_line);

// The number a line name begins with ("100N" 100, "-150.5E" -150.5); 0 when it begins
// with none ("L100").
double leading_line_number(std::string_view name);

// The text with path separators, ":", ".." and control characters each made "_", so
// that a name from data never leads out of its folder.
std::string name_without_path_parts(std::string_view name);

// The name as it may stand in a file name: the zeros after the decimal point, and the
// point itself when nothing follows it, dropped (a final direction letter kept aside:
// "1200.50N" gives "1200.5N", "100.0" gives "100"); then path separators, ":", ".." and
// control characters each become "_", so no name leads out of its folder.
std::string line_name_file_form(std::string_view name);

// The pair's base file name from the file forms: "Rx<rx>_Tx<tx>" for two lines; for one
// line "Line_" and the line ("Line_100N"), a leading "-" turning the direction round
// ("-200E" gives "Line_200W"), and a line not beginning with a digit as it stands.
std::string setup_line_file_name(std::string_view tx_line, std::string_view rx_line,
                                 std::string_view tx_file_form, std::string_view rx_file_form);

// Whether the path lies inside the folder (after "." and ".." and links are resolved).
bool path_inside_folder(const std::filesystem::path& folder, const std::filesystem::path& path);

// Where a pair's files go: with line folders, the output folder's subfolder named by the
// base file name, created when missing; else the output folder. A folder that would lie
// outside the output folder is refused with OutputError.
std::filesystem::path line_pair_folder(const std::filesystem::path& output_folder,
                                       std::string_view base_file_name, bool line_folders);

}  // namespace orvex::output
