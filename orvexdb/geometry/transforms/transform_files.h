// Transform files (".crd"). Two forms are read: the parameter block (see
// transform_parameters.h), which is also the form written, and the two-point form: a
// header line, then one line per point (grid x, grid y, map x, map y; or a label
// followed by those four), and after two four-field lines an elevation shift and
// scale. Statuses are 0 for success and -1 for failure.
#pragma once

#include "geometry/transforms/point_transform.h"

#include <cstdint>
#include <string>

namespace orvex::geometry {

// Creates or replaces the file with the record's parameter block. A file that cannot
// be written gives -1, without a message.
void write_transform_file(const std::string& path, const PointTransform& t, int32_t& status);

// Reads a file of either form into the record. A parameter block is initialised; a
// two-point record is left for the caller to initialise. Grid or map points less than
// 1 apart are refused with a message; a file that cannot be opened or is shorter than
// its form needs gives -1 without one. On failure the record is unchanged.
void read_transform_file(const std::string& path, PointTransform& t, int32_t& status);

// Ask the user for a file (the path is "*.crd" until one is chosen), then read or write
// it. A cancelled dialog gives -1. The current folder is the same afterwards.
void load_transform_file(PointTransform& t, std::string& path, int32_t& status);
void save_transform_file(const PointTransform& t, std::string& path, int32_t& status);

}  // namespace orvex::geometry
