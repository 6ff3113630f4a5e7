// The program-wide progress service: status-bar text, the progress bar, the busy
// pointer and the user's request to stop, all through the one installed
// implementation. Processing and import code report through it and never touch a
// widget; the windowed program installs the Qt implementation, tests a recording one.
#pragma once

#include <memory>
#include <string_view>

namespace kestrine::progress {

class Progress {
 public:
  virtual ~Progress() = default;

  // The status text; an empty text clears it.
  virtual void set_text(std::string_view text) = 0;
  // How far the work has come, 0 to 1 (values outside are taken as the nearer end, a
  // value that is not a number as 0).
  virtual void set_fraction(double fraction) = 0;
  // Busy while work runs: the busy pointer shows. Going busy clears an earlier request
  // to stop; going idle hides the progress bar.
  virtual void set_busy(bool busy) = 0;
  // True once the user asked to stop the running work. Long loops ask between steps.
  virtual bool cancelled() = 0;
};

// The implementation in use. Until one is installed it is a silent one that shows
// nothing and never reports a stop, so code run without a window goes on unhindered.
Progress& current_progress();

// Installs an implementation and returns the one it replaces; an empty pointer puts the
// silent default back.
std::shared_ptr<Progress> install_progress(std::shared_ptr<Progress> progress);

// The silent default.
class SilentProgress : public Progress {
 public:
  void set_text(std::string_view) override {}
  void set_fraction(double) override {}
  void set_busy(bool) override {}
  bool cancelled() override { return false; }
};

// A fraction as the service takes it: within 0 to 1, 0 for a value that is not a number.
double clamped_fraction(double fraction);

// Busy for the length of a scope, through the current implementation, so that the busy
// pointer goes back even when the work ends in an exception. Scopes nest: work that
// calls other busy work stays busy until the outermost scope ends.
class BusyScope {
 public:
  BusyScope();
  ~BusyScope();
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
};

}  // namespace kestrine::progress
