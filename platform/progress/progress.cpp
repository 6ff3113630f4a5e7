#include "progress/progress.h"

#include <cmath>
#include <utility>

namespace kestrine::progress {

namespace {

std::shared_ptr<Progress>& installed() {
  static std::shared_ptr<Progress> progress = std::make_shared<SilentProgress>();
  return progress;
}

}  // namespace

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
