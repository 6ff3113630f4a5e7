#include "export/output_writer_hooks.h"

namespace orvex::output {

OutputWriterHooks& output_writer_hooks() {
  static OutputWriterHooks hooks;
  return hooks;
}

void reset_output_writer_hooks() { output_writer_hooks() = OutputWriterHooks{}; }

}  // namespace orvex::output
