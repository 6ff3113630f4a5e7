#include "progress/progress.h"

#include <cmath>
#include <utility>

namespace kestrine::progress {

namespace {

std::shared_ptr<Progress>& installed() {
  static std::shared_ptr<Progress> progress = std::make_shared<SilentProgress>();
  return progress;
}

// Open busy scopes; the program's work runs on its one user-interface thread.
int& busy_depth() {
  static int depth = 0;
  return depth;
}

}  // namespace

BusyScope::BusyScope() {
  if (busy_depth()++ == 0) current_progress().set_busy(true);
}

BusyScope::~BusyScope() {
  if (--busy_depth() == 0) current_progress().set_busy(false);
}

Progress& current_progress() { return *installed(); }

std::shared_ptr<Progress> install_progress(std::shared_ptr<Progress> progress) {
  if (!progress) progress = std::make_shared<SilentProgress>();
  return std::exchange(installed(), std::move(progress));
}

double clamped_fraction(double fraction) {
  if (std::isnan(fraction) || fraction < 0) return 0;
  return fraction > 1 ? 1 : fraction;
}

}  // namespace kestrine::progress
