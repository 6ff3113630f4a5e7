#include "export/output_dispatch.h"

#include "base/replacing_file.h"
#include "errors/error_report.h"
#include "progress/progress.h"
#include "prompt/prompt.h"

#include <exception>

namespace orvex::output {

OutputStatus dispatch_output(OutputFormatCode code, const OutputRequest& request,
                             OutputWriterTable writers) {
  const OutputWriter* writer = find_output_writer(code, writers);
  if (writer == nullptr || writer->write == nullptr) {
    kestrine::prompt::message_box("You have not selected the output format");
    return OutputStatus::Stopped;
  }
  // What a run killed before it finished left in the output folder or its line
  // folders goes before this one writes there.
  if (!request.output_folder.empty()) kestrine::base::remove_killed_writes(request.output_folder);
  try {
    const kestrine::progress::BusyScope busy;
    return writer->write(*writer, request);
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while outputting the data: ", e);
    return OutputStatus::Failed;
  }
}

}  // namespace orvex::output
