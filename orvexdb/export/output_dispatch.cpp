#include "export/output_dispatch.h"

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
  try {
    const kestrine::progress::BusyScope busy;
    return writer->write(*writer, request);
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while outputting the data: ", e);
    return OutputStatus::Failed;
  }
}

}  // namespace orvex::output
