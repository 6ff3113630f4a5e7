// The 3-D electrode lookup files: which electrode arrangement each datum of a 3-D
// inversion belongs to, loaded into the inversion locations table that the result
// imports match their records through.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvex::mainwin {

// What the header line says the records carry.
struct LookupLayout {
  bool second_labels = false;  // Tx2Line and Rx2Line after the two labels
  bool downhole_type = false;  // DownholeDataType after the labels
  bool elevations = false;     // a Z for every electrode ("c1z")
  // Fields a whole record has: the labels, the downhole type, four stations and the
  // coordinates.
  int32_t field_count() const;
};

// The layout of a header, or nothing when it lacks "TxLine      RxLine".
std::optional<LookupLayout> lookup_layout(std::string_view header);

// Reads the file into the table (which exists): a record already stored with the same
// labels and the stations rounded to two decimals is dropped. One transaction: on any
// failure nothing of the file stays and the error names the file and the line. False
// when the header is not a lookup header (nothing read). `added` counts the new rows.
bool load_lookup_file(const std::string& path, const std::string& table, int32_t& added);

// "UBC 3D lookup table" (9) and "ResInv 3d 3D lookup table" (10) of the inversion data
// menu: asks for the file, prepares the table (merge, re-create or cancel), loads it and
// tells the outcome.
void load_lookup_table(int32_t Index);

}  // namespace orvex::mainwin
