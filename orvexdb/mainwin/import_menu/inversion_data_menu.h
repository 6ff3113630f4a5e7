// Import Data > "Inversion Data": the result files of an outside inversion handed to the
// import window (entries 0, 1, 3, 4, 6 and 7, import code = entry + 100), and the 3-D
// electrode lookup files (entries 9 and 10). Entries 2, 5 and 8 are separators.
#pragma once

#include "mainwin/import_menu/import_menu_services.h"

#include <array>
#include <cstdint>

namespace orvex::mainwin {

// The captions, by entry ("-" for a separator).
extern const std::array<const char*, 11> kInversionDataItems;

// Asks for the two files of a UBC data set (entries 0, 1, 3, 4), the second even when the
// first was cancelled, and notes the VP/VS companion files beside each.
void select_ubc_inversion_files(int32_t Index);

// The click of an entry of the menu.
void menu_import_inversion(int32_t Index,
                           const ImportMenuServices& services = program_import_menu_services());

}  // namespace orvex::mainwin
