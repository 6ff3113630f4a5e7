// The multi-line projection report of a grid, built from the cleaned names of its
// projection.
#pragma once

#include <string>

namespace qelbridge {

struct ProjectionNames {
  std::string pcs;
  std::string projection;
  std::string method;
  std::string datum;
  std::string ellipsoid;
  std::string esri;
};

// Lines end in CR LF with an empty line between entries; the projection line and the
// definitions are left out when empty. No PCS name gives no report (an empty text).
std::string projection_report(const ProjectionNames& names);

}  // namespace qelbridge
