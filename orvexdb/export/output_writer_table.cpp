#include "export/output_writer_table.h"

#include <array>
#include <cstddef>

// Every writer, one line each, in `OutputFormatCode` order: X(the record that the
// writer's own file defines as `extern const OutputWriter name{...};`). The exchange
// formats and the 2-D, UBC 3-D and Res3dinv inversion inputs take their lines here as
// they land.
#define ORVEX_OUTPUT_WRITERS(X)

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
