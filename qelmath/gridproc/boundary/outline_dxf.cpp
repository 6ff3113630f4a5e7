#include "gridproc/boundary/outline_dxf.h"

#include <charconv>
#include <cstdio>

#include "gridio/text/dxf_names.h"

namespace qel::gridproc {
namespace {

void line(std::string& out, std::string_view text) {
  out.append(text);
  out.append("\r\n");
}

std::string pad(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

}  // namespace

std::string dxf_layer(int32_t number) {
  const std::string digits = std::to_string(number);
  return digits.size() > 6 ? std::string(6, '*') : pad(digits, 6);
}

std::string dxf_coordinate(double value) {
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
  return pad(std::string(buf, r.ptr), 12);
}

std::string dxf_header() {
  std::string out;
  for (std::string_view t :
       {"  0", "SECTION", "  2", "HEADER", "  0", "ENDSEC", "  0", "SECTION", "  2"})
    line(out, t);
  line(out, dxf::kEntities);
  return out;
}

std::string dxf_trailer() {
  std::string out;
  for (const char* t : {"  0", "ENDSEC", "  0", "EOF"}) line(out, t);
  return out;
}

std::string dxf_polyline(int32_t number, std::span<const double> x, std::span<const double> y) {
  const std::string layer = dxf_layer(number);
  std::string out;
  for (std::string_view t : {dxf::kEntityCode, dxf::kPolyline, dxf::kLayerCode}) line(out, t);
  line(out, layer);
  line(out, dxf::kFollowsCode);
  line(out, "  1");
  for (size_t i = 0; i < x.size() && i < y.size(); ++i) {
    for (std::string_view t : {dxf::kEntityCode, dxf::kVertex, dxf::kXCode}) line(out, t);
    line(out, dxf_coordinate(x[i]));
    line(out, dxf::kYCode);
    line(out, dxf_coordinate(y[i]));
  }
  for (std::string_view t : {dxf::kEntityCode, dxf::kSeqEnd, dxf::kLayerCode}) line(out, t);
  line(out, layer);
  return out;
}

}  // namespace qel::gridproc
