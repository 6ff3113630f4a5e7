// Array-type names and their survey type codes, as the readings store them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvex::db {

// The survey type code of a name or of an alias used by instrument and exchange files;
// any text not known gives 1 (dipole-dipole).
int32_t array_type_code(std::string_view name);

// The same names compared without regard to letter case, for headers that upper-case
// the text they hold ("POLE-POLE" is Pole-Pole).
int32_t array_type_code_any_case(std::string_view name);

// The name the database stores for a code; unknown codes give "Dipole-Dipole".
std::string array_type_name(int32_t code);

}  // namespace orvex::db
