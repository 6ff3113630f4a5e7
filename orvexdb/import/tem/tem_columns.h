// The column-names line of a TEM file: channel columns (CH and a channel number) and the
// named columns, whose names select the role of a reading they give.
#pragma once

#include "import/tem/tem_import_state.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace orvex::import {

// The role a column name selects, tested in the format's order; none for no role.
// Channel columns (names beginning CH) are told apart before this test.
std::optional<TemRole> tem_column_role(std::string_view name);

// Builds tem_columns and the role columns, and raises channels to the highest channel
// number. The user's remembered choices then override the roles they name. Throws
// TemReadFailure beyond 128 columns or for a channel number outside 0 to 512.
void map_tem_columns(std::string_view line, int32_t& channels);

}  // namespace orvex::import
