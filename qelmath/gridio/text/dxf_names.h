// The words and group codes of the old POLYLINE / VERTEX / SEQEND form of a DXF drawing
// that the library writes (grid outlines) and reads back (stitch lines), so both sides
// agree on one spelling.
#pragma once

#include <string_view>

namespace qel::dxf {

constexpr std::string_view kEntities = "ENTITIES";
constexpr std::string_view kPolyline = "POLYLINE";
constexpr std::string_view kVertex = "VERTEX";
constexpr std::string_view kSeqEnd = "SEQEND";

// Group codes as the writer puts them: right-aligned in three columns.
constexpr std::string_view kEntityCode = "  0";
constexpr std::string_view kLayerCode = "  8";
constexpr std::string_view kXCode = " 10";
constexpr std::string_view kYCode = " 20";
constexpr std::string_view kFollowsCode = " 66";
// The polyline's flag word; an odd value marks the polyline closed.
constexpr std::string_view kFlagCode = "70";

}  // namespace qel::dxf
