// A comma-decimal locale for the C library while a test runs, as Qt's application
// object sets it for a user in Germany or France: numbers written to files, logs and SQL
// must keep '.' all the same. The locale of the environment is taken when it writes a
// comma (a run under LC_ALL=de_DE.UTF-8), else de_DE.UTF-8; a test skips when neither
// is installed:
//   kestrine::testing::CommaLocale comma;
//   if (!comma.active()) GTEST_SKIP() << comma.missing();
#pragma once

#include <string>

namespace kestrine::testing {

class CommaLocale {
 public:
  CommaLocale();
  // The C locale again, for the C and C++ libraries.
  ~CommaLocale();
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;

  bool active() const { return active_; }
  // Why the test cannot run.
  std::string missing() const;

 private:
  bool active_ = false;
};

}  // namespace kestrine::testing
