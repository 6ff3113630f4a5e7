#include "progress/recording_progress.h"

namespace kestrine::progress {

std::vector<std::string> RecordingProgress::texts() const {
  std::vector<std::string> out;
  for (const auto& r : records_)
    if (r.kind == ProgressRecord::Kind::Text) out.push_back(r.text);
  return out;
}

std::vector<double> RecordingProgress::fractions() const {
  std::vector<double> out;
  for (const auto& r : records_)
    if (r.kind == ProgressRecord::Kind::Fraction) out.push_back(r.fraction);
  return out;
}

void RecordingProgress::clear() {
  records_.clear();
  busy_ = false;
  cancel_requested_ = false;
  asks_before_cancel_ = -1;
}

void RecordingProgress::set_text(std::string_view text) {
  ProgressRecord r;
  r.kind = ProgressRecord::Kind::Text;
  r.text = std::string(text);
  records_.push_back(std::move(r));
}

void RecordingProgress::set_fraction(double fraction) {
  ProgressRecord r;
  r.kind = ProgressRecord::Kind::Fraction;
  r.fraction = fraction;
  records_.push_back(r);
}

void RecordingProgress::set_busy(bool busy) {
  if (busy && !busy_) cancel_requested_ = false;
  busy_ = busy;
  ProgressRecord r;
  r.kind = ProgressRecord::Kind::Busy;
  r.flag = busy;
  records_.push_back(r);
}

bool RecordingProgress::cancelled() {
  if (asks_before_cancel_ == 0) {
    cancel_requested_ = true;
    asks_before_cancel_ = -1;
  } else if (asks_before_cancel_ > 0) {
    --asks_before_cancel_;
  }
  ProgressRecord r;
  r.kind = ProgressRecord::Kind::Cancelled;
  r.flag = cancel_requested_;
  records_.push_back(r);
  return cancel_requested_;
}

}  // namespace kestrine::progress
