// Any file as the datum transform file, in either layout, added to the viewer's datum
// transform list as the loading reads it; the list is then written as the viewer writes
// the file and read again, and must give the same transforms by name and description (a
// file the viewer wrote that it cannot read whole is reported as a finding). The order
// may differ: a transform whose values equal a listed one takes that one's place under
// its own name, out of the name order in which a reading inserts.
#include "projection_fuzz.h"

#include "qelgrid/projections/datum_transforms/datum_transform_file.h"
#include "qelgrid/projections/projection_lists.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace p = qelgrid::projections;
  qelgrid::fuzz::start_input();
  const std::string path = qelgrid::fuzz::write_data_file("datum.csv", data, size).string();
  int32_t status = 0;
  p::read_datum_file(path, status);
  p::DatumTransformList& list = p::datum_transforms();
  if (status != 0 || list.count <= 0) return 0;
  using Texts = std::vector<std::pair<std::string, std::string>>;
  const auto texts = [&list] {
    Texts t;
    for (int32_t i = 1; i <= list.count; ++i)
      t.emplace_back(list.entries.at(i).name, list.entries.at(i).description);
    std::sort(t.begin(), t.end());
    return t;
  };
  const Texts names = texts();
  const std::string written = (qelgrid::fuzz::user_data_folder() / "written.csv").string();
  p::write_datum_transform_file(written);
  p::reset_projection_lists();
  p::read_datum_file(written, status);
  const Texts again = texts();
  if (status != 0 || again != names) {
    std::fprintf(stderr, "the datum transform file written does not read back: %zu of %zu\n",
                 again.size(), names.size());
    for (std::size_t i = 0; i < names.size() && i < again.size(); ++i)
      if (names[i] != again[i])
        std::fprintf(stderr, "read [%s] [%s], read back [%s] [%s]\n", names[i].first.c_str(),
                     names[i].second.c_str(), again[i].first.c_str(), again[i].second.c_str());
    std::abort();
  }
  return 0;
}
