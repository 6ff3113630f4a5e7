// The readers behind read_colour_table_file, one per kind of colour-table file. Each
// fills the table and returns true on success, showing its own messages on failure.
#pragma once

#include "colourtables/colour_table_file.h"

#include <istream>
#include <string>
#include <vector>

namespace kestrine::colourtables {

enum class ColumnTableKind { Headed, Simple, Lookup };

// `in` is positioned just after the line that told the kind.
bool read_column_table(std::istream& in, ColumnTableKind kind, ColourTable& table);
bool read_palette_table(std::istream& in, ColourTable& table);
bool read_colour_scale_table(std::istream& in, ColourTable& table);
// Writes one ".tbl" headed table per palette beside the file; never gives a table.
void convert_envi_palette(const std::string& path);

inline constexpr const char* not_a_colour_table =
    "The specified file does not appear to be a valid colour table file";

}  // namespace kestrine::colourtables

namespace kestrine::colourtables {

// The most fields a colour-table line holds.
inline constexpr int32_t colour_line_fields = 16;

// Splits a whole line into fields; a line of more than 16 shows a message and gives its
// first 16.
int32_t split_colour_fields(std::string line, std::vector<std::string>& fields);

}  // namespace kestrine::colourtables
