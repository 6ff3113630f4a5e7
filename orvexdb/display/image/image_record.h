// The image display's record of one grid or image file: what the check of the file
// found (format code, header, bands and band names, projection), and the deletion of
// stale working files.
#pragma once

#include "display/image/grid_header.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::display {

struct ImageRecord {
  int32_t state = 0;  // 1 after init_image_record, 2 after a successful check
  std::string file_name;
  int32_t format_code = 0;  // copy of header slot 1; -1 after a reset
  std::string projection_name;
  GridHeader header;
  int32_t band_count = 0;
  std::vector<std::string> band_names;  // 1..band_count (entry 0 unused); only when > 1 band
  int32_t selected_band = 0;            // kept by initialisation and reset
};

// Clears the format, header and projection; the name, state, bands and band choice stay.
void reset_image_record(ImageRecord& record);
// reset_image_record, then state 1 and format 0.
void init_image_record(ImageRecord& record);

// Checks the record's file_name as a grid or a georeferenced raster and refills the
// record. `image_index` above 1 refuses rasters; with `want_projection` a Geosoft grid's
// projection name is looked up. status 0, or -1 with the reason shown where there is one.
void check_image_file(ImageRecord& record, int32_t image_index, bool& is_raster, int32_t& status,
                      bool want_projection);

// Deletes the working files named (only names whose file part begins with "~", so a
// user's file handed in by mistake is never removed) and clears both names.
void delete_work_files(std::string& first, std::string& second);

}  // namespace orvex::display
