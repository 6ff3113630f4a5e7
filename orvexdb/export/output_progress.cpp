#include "export/output_progress.h"

#include "util/runtime/event_pump.h"

namespace orvex::output {

OutputProgress::OutputProgress(int64_t total)
    : total_(total), bar_pacer_(util::paced_yield_interval()) {}

void OutputProgress::log(std::string_view entry) {
  kestrine::progress::current_progress().set_text(entry);
}

void OutputProgress::reading_written() {
  ++written_;
  if (total_ > 0 && (written_ == total_ || bar_pacer_.due()))
    kestrine::progress::current_progress().set_fraction(static_cast<double>(written_) /
                                                        static_cast<double>(total_));
}

bool OutputProgress::cancelled() { return kestrine::progress::current_progress().cancelled(); }

}  // namespace orvex::output
