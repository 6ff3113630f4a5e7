// The first polyline of a DXF drawing (POLYLINE, VERTEX ... SEQEND in the ENTITIES
// section) as a point list, the form the grid stitch takes as its stitch line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace qel::gridio {

struct DxfPolyline {
  int32_t status = -1;       // 0, or -1 (no file, no ENTITIES, no vertex, fewer than 2 points)
  int32_t count = 0;         // points delivered, the closing point included
  bool closed = false;       // the flag word marked the polyline closed
  std::vector<double> x, y;  // the points; empty unless stored
};

// Reads the vertices in file order. A vertex closer than `tolerance` to the vertex read
// just before it is dropped (the next one takes its place). A polyline marked closed
// whose last vertex lies farther than `tolerance` from its first gets the first point
// again at its end. With `store` false only the count is made.
DxfPolyline read_dxf_polyline(const std::filesystem::path& file, double tolerance, bool store);

}  // namespace qel::gridio
