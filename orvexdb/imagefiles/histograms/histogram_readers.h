// The text readers behind read_image_histogram_file: each returns the zone values whose
// lookup it describes, and throws HistogramFormatError when the file is not one.
#pragma once

#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvex::imagefiles {

// The most zone values a zone table holds.
inline constexpr size_t max_zones = 64384;

class HistogramFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::vector<float> read_zone_table(std::istream& in, bool logarithmic);
std::vector<float> read_colour_scale_zones(std::istream& in);

}  // namespace orvex::imagefiles
