#include "export/output_writer_table.h"

#include <array>
#include <cstddef>

// Every writer, one line each: X(the record that the writer's own file defines as
// `extern const OutputWriter name{...};`). A new format is its record in its writer's
// file and one line here, at the end. The order is the window's format list, whose item
// index is the code: line n holds the record whose code is n (the records' codes run
// 0, 1, 2, ... with no gap), and a new record takes the next number as its code.
#define ORVEX_OUTPUT_WRITERS(X) \
  X(geosoft_amira_writer)       \
  X(ubc_ip2d_writer)            \
  X(ubc_ip3d_writer)            \
  X(res2dinv_writer)            \
  X(res3dinv_writer)            \
  X(zonge_writer)               \
  X(gpx_writer)                 \
  X(ondrel_r2_writer)           \
  X(resistivity_imager_writer)  \
  X(elrec_binary_writer)        \
  X(aseg_gdf_writer)            \
  X(e3d_csem_writer)            \
  X(aseg_esf_writer)

namespace orvex::output {

#define ORVEX_DECLARE_WRITER(record) extern const OutputWriter record;
ORVEX_OUTPUT_WRITERS(ORVEX_DECLARE_WRITER)
#undef ORVEX_DECLARE_WRITER

namespace {

#define ORVEX_COUNT_WRITER(record) +1
constexpr std::size_t kWriterCount = 0 ORVEX_OUTPUT_WRITERS(ORVEX_COUNT_WRITER);
#undef ORVEX_COUNT_WRITER
#define ORVEX_WRITER_ENTRY(record) &record,
constexpr std::array<const OutputWriter*, kWriterCount> kWriters{
    ORVEX_OUTPUT_WRITERS(ORVEX_WRITER_ENTRY)};
#undef ORVEX_WRITER_ENTRY

}  // namespace

OutputWriterTable output_writers() { return kWriters; }

const OutputWriter* find_output_writer(OutputFormatCode code, OutputWriterTable writers) {
  for (const OutputWriter* w : writers)
    if (w->code == code) return w;
  return nullptr;
}

std::vector<FormatListItem> output_format_list(OutputWriterTable writers) {
  std::vector<FormatListItem> items;
  items.reserve(writers.size());
  for (const OutputWriter* w : writers) items.push_back({std::string(w->name), w->code});
  return items;
}

}  // namespace orvex::output
