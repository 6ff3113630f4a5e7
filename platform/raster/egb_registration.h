// EGB registration files: a picture registered by two points, by a top-left corner with
// a third line, or by a list of vertices along a baseline (a vertical section), whose
// baseline is written beside the file as "<name>_baseline.dat" for other tools.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestrine::raster {

// The most vertices a vertex list may hold.
inline constexpr int32_t egb_vertex_capacity = 10000;

struct EgbVertex {
  int32_t index = 0;  // 1-based line position of the vertex in the file's list
  double x = 0, y = 0;
  double distance = 0;  // along the baseline from the first vertex
  float z = 0;
};

struct EgbRegistration {
  // 0 for two points, 2 for a top-left corner, else the vertices kept on the baseline.
  int32_t count = 0;
  double x1 = 0, y1 = 0, z1 = 0;
  double x2 = 0, y2 = 0, z2 = 0;
  double length = 0;  // between the two points, or along the baseline
  int32_t kept = 0;
  std::vector<EgbVertex> baseline;
};

// Reads the registration. status 0 on success; -1 for a file that is not an EGB file
// (no message) or holds a value that is not a number or too many vertices, or whose
// baseline file cannot be written (with a message).
void read_egb_registration(const std::string& path, EgbRegistration& egb, int32_t& status);

// The baseline file written beside an EGB file.
std::string egb_baseline_path(const std::string& egb_path);

}  // namespace kestrine::raster
