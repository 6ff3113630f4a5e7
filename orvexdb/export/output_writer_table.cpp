#include "export/output_writer_table.h"

#include <array>

namespace orvex::output {

namespace {

// A writer lands as its own file under export/ defining its `OutputWriter` record,
// declared here and listed below in `OutputFormatCode` order.
constexpr std::array<const OutputWriter*, 0> kWriters{};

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
