// Raster images on the viewer. Reading an image's registration and converting it to the
// bitmap belong to the image code shared with the program, which the control does not
// reach yet: an image is refused with the registration message and nothing is loaded.
#include "qelgrid/viewer/grid_viewer.h"

#include "prompt/prompt.h"

namespace qelgrid::viewer {

bool GridViewer::identify_raster_image(const std::string&) {
  kestrine::prompt::message_box("No registration information could be read for this image");
  return false;
}

int32_t GridViewer::load_raster_picture_into_bitmap() { return -1; }

}  // namespace qelgrid::viewer
