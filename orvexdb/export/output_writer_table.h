// The one list of the output formats: the window's format list and the dispatch both
// read it, so a format is listed exactly when it can be written.
#pragma once

#include "export/output_writer.h"

#include <span>
#include <string>
#include <vector>

namespace orvex::output {

using OutputWriterTable = std::span<const OutputWriter* const>;

// Every writer, in the order of its code: the n-th record has code n.
OutputWriterTable output_writers();

// The record of a code; nullptr when no writer has it.
const OutputWriter* find_output_writer(OutputFormatCode code,
                                       OutputWriterTable writers = output_writers());

// One item of the window's format list: its text and, as its item data, the code.
struct FormatListItem {
  std::string text;
  OutputFormatCode code;
};
std::vector<FormatListItem> output_format_list(OutputWriterTable writers = output_writers());

}  // namespace orvex::output
