// Transform files (".crd"). Two forms are read: the parameter block (see
// transform_parameters.h), which the program writes, and the two-point form, which the
// grid viewer writes: a header line, then one line per point (grid x, grid y, map x,
// map y; or a label followed by those four), and after two four-field lines an
// elevation shift and scale. Shared by the program and the grid viewer. Statuses are 0
// for success and -1 for failure.
#pragma once

#include "point_transforms/point_transform.h"

#include <cstdint>
#include <string>

namespace kestrine::transforms {

// Creates or replaces the file with the record's parameter block, whole or not at all. A
// file that cannot be written gives -1, without a message; `why` (when given) then
// receives the system's reason ("No such file or directory").
void write_transform_file(const std::string& path, const PointTransform& t, int32_t& status,
                          std::string* why = nullptr);

// Creates or replaces the file with the two-point form of the record: the header
// "     Station        Depth      East       North", the grid origin and map origin, the
// second grid and map points, then the elevation shift and scale, numbers in the
// shortest general form parted by one blank, lines ended by CR LF. The file is written
// whole or not at all; -1, without a message, when it could not be.
void write_two_point_transform_file(const std::string& path, const PointTransform& t,
                                    int32_t& status);

// Reads a file of either form into the record. A parameter block is initialised; a
// two-point record is left for the caller to initialise. Grid or map points less than
// 1 apart are refused with a message; a file that cannot be opened or is shorter than
// its form needs gives -1 without one. On failure the record is unchanged.
void read_transform_file(const std::string& path, PointTransform& t, int32_t& status);

// Ask the user for a file (the path is "*.crd" until one is chosen), then read or write
// it. A cancelled dialog gives -1. The current folder is the same afterwards.
// A write that failed gives its reason in `why`, as write_transform_file does.
void load_transform_file(PointTransform& t, std::string& path, int32_t& status);
void save_transform_file(const PointTransform& t, std::string& path, int32_t& status,
                         std::string* why = nullptr);

}  // namespace kestrine::transforms
