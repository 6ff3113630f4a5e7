// Any file as a transform file (".crd", either form) chosen through "Load Transformation
// From File", then the transform set up and applied both ways, as the transform dialogs
// and the imports use it.
#include "support/fuzz_input.h"
#include "support/fuzz_services.h"

#include "point_transforms/point_transform.h"
#include "point_transforms/transform_files.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace t = kestrine::transforms;
  kestrine::fuzz::install_silent_prompt();
  kestrine::fuzz::chosen_file_dialogs().chosen =
      kestrine::fuzz::write_input("transform.crd", data, size).string();
  t::PointTransform transform;
  std::string path;
  int32_t status = 0;
  t::load_transform_file(transform, path, status);
  if (status != 0) return 0;
  t::initialise_point_transform(transform);
  double x = 1000.5, y = -250.25, z = 12;
  t::apply_point_transform(transform, t::transform_forward, x, y, z);
  t::apply_point_transform(transform, t::transform_inverse, x, y, z);
  return 0;
}
