// Any file as the control file of an EMLayer run folder, read as the run-folder import
// reads it: the line label taken from its title (first byte even) or given beforehand,
// the counts and the transmitter/receiver pairs checked. A fault of the file ends the
// read with RunFileError, which the import reports as its stage's failure.
#include "reader_fuzz.h"

#include "eminv/run_folder/control_file.h"
#include "eminv/run_folder/run_file_lines.h"
#include "eminv/run_folder/run_import_log.h"

#include <cstddef>
#include <cstdint>
#include <istream>
#include <sstream>
#include <string>
#include <string_view>

namespace {

// An import log that keeps nothing, as a batch run shows no message.
class UnkeptRunLog : public orvex::eminv::RunImportLog {
 public:
  void log_line(std::string_view) override {}
  void progress_line(std::string_view) override {}
  void show_message(std::string_view) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvex::eminv;
  const orvex::fuzz::Choice c = orvex::fuzz::split_choice(data, size);
  if (c.data == nullptr) return 0;
  orvex::fuzz::start_input();
  std::istringstream in(std::string(reinterpret_cast<const char*>(c.data), c.size));
  RunFileLines file(in, "control.ctl");
  std::string label = (c.pick & 1) ? "L100" : "";
  UnkeptRunLog log;
  try {
    const auto control = read_control_file(file, label, log);
    if (control) (void)tx_rx_pairs_text(*control);
  } catch (const RunFileError&) {
  }
  return 0;
}
