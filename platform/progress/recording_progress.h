// A progress service without a window for tests: it records every report in order and
// answers cancelled() as scripted, so a test can stop a long loop at a chosen step.
#pragma once

#include "progress/progress.h"

#include <string>
#include <vector>

namespace kestrine::progress {

struct ProgressRecord {
  enum class Kind { Text, Fraction, Busy, Cancelled };
  Kind kind = Kind::Text;
  std::string text;     // Text
  double fraction = 0;  // Fraction, as given
  bool flag = false;    // Busy: the state set; Cancelled: the answer given
};

class RecordingProgress : public Progress {
 public:
  // cancelled() answers false this many times more, then true until the service goes
  // busy again.
  void cancel_after(int asks) { asks_before_cancel_ = asks; }
  // The user's stop, as the Cancel button of a window would give it.
  void request_cancel() { cancel_requested_ = true; }

  const std::vector<ProgressRecord>& records() const { return records_; }
  // The status texts set so far, in order.
  std::vector<std::string> texts() const;
  // The fractions set so far, in order.
  std::vector<double> fractions() const;
  bool busy() const { return busy_; }
  void clear();

  void set_text(std::string_view text) override;
  void set_fraction(double fraction) override;
  void set_busy(bool busy) override;
  bool cancelled() override;

 private:
  std::vector<ProgressRecord> records_;
  bool busy_ = false;
  bool cancel_requested_ = false;
  int asks_before_cancel_ = -1;  // -1: no scripted stop
};

}  // namespace kestrine::progress
