// Operations on the list of named datum transforms: define a record, compute its
// parameter block, compare, invert, merge into the list, and build the defaults.
#pragma once

#include "qelgrid/projections/projection_lists.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace qelgrid::projections {

// Fills a record's name (as given), description (trimmed, cut at a NUL) and the seven
// values; a name that is blank leaves the record alone. The block is not touched.
void define_datum_transform(DatumTransformRecord& record, std::string_view name,
                            std::string_view description, double dx, double dy, double dz,
                            double rx, double ry, double rz, double sc);

// The parameter block of the seven values computed here, for the "None" entry.
void compute_datum_parameters(double dx, double dy, double dz, double rx, double ry, double rz,
                              double sc, std::array<double, 32>& block);

// The record's block from the numerical library's DEFINE_DATUM; throws when the library
// is not loaded.
void define_datum_block(DatumTransformRecord& record);

// Translations within 0.01 m, rotations and scale within 0.0001; names are not compared.
bool datum_transforms_equal(const DatumTransformRecord& a, const DatumTransformRecord& b);

// Turns the record into its inverse in place (translation and scale exactly, rotations
// by negation), with its new block.
void invert_datum_transform(DatumTransformRecord& record);

// Merges the record into the list: a new name is inserted in order, a known name (any
// case) with other values replaces that entry, a new name with the values of an entry
// renames it. position is where the record now stands, -1 when refused; the result is
// -1 when refused or not stored, otherwise the status of storing it.
int32_t add_datum_transform(const DatumTransformRecord& record, int32_t& position);

// "None" and the two Australian defaults, with their blocks; stores them and writes the
// datum transform file.
void create_default_datum_transforms();

}  // namespace qelgrid::projections
