// Any file as the colour lookup of the image display, read as the pseudosection display
// hands one over: the first byte picks the file's kind by its name and the reading's
// mode: a binary histogram file (full or short form), a three-band raster histogram, a
// zone table (a name holding "RESIST" makes its zones logarithmic) or a colour-scale
// table. A lookup read is then given to the class counts as the display derives them.
#include "reader_fuzz.h"

#include "imagefiles/histograms/histogram_file.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Kind {
  const char* name;
  bool raster;
  bool range_to_header;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orvex::fuzz::start_input();
  const orvex::fuzz::Choice c = orvex::fuzz::split_choice(data, size);
  static constexpr std::array<Kind, 6> kinds = {{{"colours.hst", false, false},
                                                 {"colours.hst", false, true},
                                                 {"bands.hst", true, false},
                                                 {"classes.zon", false, false},
                                                 {"RESIST_classes.zon", false, true},
                                                 {"scale.awc", false, false}}};
  const Kind& kind = kinds[c.pick % kinds.size()];
  orvex::fuzz::clear_work_folder();
  const std::string path = orvex::fuzz::write_input(kind.name, c.data, c.size);
  orvex::imagefiles::ImageHistogram histogram;
  // Three columns of grid geometry, as the raster mode fills one per band.
  std::vector<double> geometry(3 * 32, 0.0);
  int32_t status = 0;
  orvex::imagefiles::read_image_histogram_file(kind.range_to_header, path, kind.raster, histogram,
                                               geometry, status);
  if (status == 0 && !kind.raster &&
      histogram.colour_lookup.size() == static_cast<size_t>(orvex::imagefiles::histogram_entries))
    orvex::imagefiles::derive_class_counts(histogram.colour_lookup, histogram.class_counts);
  return 0;
}
