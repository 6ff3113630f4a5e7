// The grid and raster files the grid file selector offers and accepts: the open
// dialog's filter and the extensions a dropped file may have.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

// 21 description and pattern pairs joined by "|": the combined filters, the grid
// formats, the raster formats and all files.
const std::string& grid_file_filter();

// True when the file's extension, lower-cased, is one of the extensions a drop takes,
// compared whole: "gd", "a" or no extension at all are not taken.
bool is_grid_file_extension(std::string_view path);

// The first of the dropped files that has such an extension.
std::optional<std::string> first_grid_file(const std::vector<std::string>& paths);

}  // namespace qel
