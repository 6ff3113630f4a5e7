// Plain byte-stream files on units that callers keep between calls.
#pragma once

#include <cstdint>
#include <filesystem>

namespace qel {

// The unit FCREAT's file is opened on.
constexpr int32_t kCreateUnit = 0;

// Opens an existing file on a free unit (for update, or read-only when it cannot be
// written) and returns the unit; -1 when the file does not exist, cannot be opened or
// no unit is free. Nothing is created.
int32_t open_existing_on_unit(const std::filesystem::path& path);

// Creates the file (an existing one is cut to empty) on unit 0: 0, or -1 on failure.
int32_t create_on_unit_zero(const std::filesystem::path& path);

// Closes the unit; a unit that is not open is left alone.
void close_unit(int32_t unit);

}  // namespace qel
