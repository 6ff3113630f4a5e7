// The DXF text of the boundary outlines: header sections, one POLYLINE entity per closed
// outline (layer = polyline number), the closing lines; CR LF line ends.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace qel::gridproc {

// The layer: the number right-aligned in 6 characters; more than 6 digits give "******".
std::string dxf_layer(int32_t number);
// A coordinate with two decimals right-aligned in 12 characters; a value too wide for 12
// is written in full (DXF readers take any width), never as a row of asterisks.
std::string dxf_coordinate(double value);

// The ten lines before the first polyline, and the four after the last.
std::string dxf_header();
std::string dxf_trailer();
// One polyline through the points, in the order given.
std::string dxf_polyline(int32_t number, std::span<const double> x, std::span<const double> y);

}  // namespace qel::gridproc
