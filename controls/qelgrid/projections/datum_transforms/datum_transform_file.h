// The datum transform file: a comma-separated text with the header
// "Name,Dx,Dy,Dz,Rx,Ry,Rz,Sc,Description" and one line per transform, CR LF ended; its
// writer and its reader.
#pragma once

#include "qelgrid/projections/projection_lists.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace qelgrid::projections {

// A name or description as the file gives it back: the characters a text line of the
// file keeps (printable ones, a tab as a blank; other bytes dropped), trimmed of blanks.
// The writer writes and the reader reads every name and description by this rule.
std::string datum_file_text(std::string_view text);

// A field as the file holds it: one holding "," or a double quote stands between double
// quotes with its inner quotes doubled, so that it reads back whole.
std::string datum_file_field(std::string_view text);

// The line of one transform (without its line end): the name and description as
// datum_file_text makes them, a name beginning with the asterisk the reader drops given
// a second one and a name beginning "None" (a line the reader skips) quoted,
// the translations and the scale with four decimals, the rotations in exponent form
// (-0.292 as -2.9200e-01).
std::string datum_transform_line(const DatumTransformRecord& record);

// Rewrites the file from the transforms at positions 1..count. A blank path or an empty
// list leaves any file alone; the new text replaces the old one whole or not at all (a
// failure shows its message and keeps the old file). A transform whose name or
// description holds a CR or an LF, which the reader takes for a line end, is left out
// and named in a message: written, it would read back as other transforms.
void write_datum_transform_file(std::string_view path);

// Adds the transforms of a datum transform file to the list. The file is `path` when it
// exists, else one found by the data-file rule (the per-user data folder, then the
// install folders); with none anywhere, the list's file becomes the per-user data
// folder's and the built-in transforms are made and written there. Two layouts are read,
// told apart by the header: "Name,Dx,Dy,Dz,Rx,Ry,Rz,Sc[,Description]" and the
// DATUM_TRF layout (name, five columns of which the third is the description, then the
// seven numbers). A field between double quotes (inner quotes doubled) reads whole; a
// line whose numbers do not read is left out and reported.
// status 0 when the file was read to its end, -1 otherwise.
void read_datum_file(std::string_view path, int32_t& status);

}  // namespace qelgrid::projections
