#include "eminv/run_folder/run_import_log.h"

namespace orvex::eminv {

void report_run_message(RunImportLog& log, std::string_view text) {
  log.log_line(text);
  log.show_message(text);
}

}  // namespace orvex::eminv
