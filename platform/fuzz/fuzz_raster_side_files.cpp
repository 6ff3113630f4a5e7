// Any file as the georeference of a raster picture, read as the image display and the
// grid viewer read one. The first byte picks the file's part: a TIFF read for its header
// listing and then as its own image (its size, its samples' layout and its own side
// file, as read_raster_header takes it), or a side file by its name: a world file, a
// MapInfo TAB, an ENVI header (or a world file under ".hdr"), a GRF file or an EGB
// registration (whose baseline file is written beside it). A georeference read is then
// turned into pixel centres as the display does. Each input starts in an empty work
// folder, so that no side file of one input places the picture of the next.
#include "support/fuzz_input.h"
#include "support/fuzz_services.h"

#include "raster/raster_georeference.h"
#include "raster/tiff_header.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace r = kestrine::raster;
  kestrine::fuzz::install_silent_prompt();
  kestrine::fuzz::clear_work_folder();
  const kestrine::fuzz::Choice c = kestrine::fuzz::split_choice(data, size);
  static constexpr std::array<const char*, 6> names = {"image.tif", "image.tfw", "image.tab",
                                                       "image.hdr", "image.grf", "image.egb"};
  const std::string path =
      kestrine::fuzz::write_input(names[c.pick % names.size()], c.data, c.size).string();
  if (c.pick % names.size() == 0) {
    r::GeoTiffHeader listed;
    int32_t status = 0;
    r::read_geotiff_header(true, path, listed, status);
    r::RasterHeader raster;
    r::read_raster_header(path, raster, status);
    return 0;
  }
  r::GeoTiffHeader header;
  r::EgbRegistration egb;
  int32_t status = 0;
  r::read_world_file(path, header, egb, status);
  if (status == 0) r::normalise_georeference(header.geo, 640, 480);
  return 0;
}
