#include "core/projection_report.h"

namespace qelbridge {

std::string projection_report(const ProjectionNames& names) {
  if (names.pcs.empty()) return {};
  constexpr const char* kEnd = "\r\n";
  std::string entries;
  const auto add = [&](const std::string& line) {
    if (!entries.empty()) entries += kEnd;  // the empty line between entries
    entries += line + kEnd;
  };
  add("PCS Name: " + names.pcs);
  if (!names.projection.empty()) add("Projection : " + names.projection);
  add("Method : " + names.method);
  add("Datum : " + names.datum);
  add("Ellipsoid : " + names.ellipsoid);
  if (!names.esri.empty()) add("Definitions: " + std::string(kEnd) + names.esri);
  return entries;
}

}  // namespace qelbridge
