// The locale of a user's machine while a test runs: Qt's default locale (what the
// program's text recognition would see) and, when the system has it, the C library's
// locale of the same name. Both come back as they were when the object goes:
//   orvex::testing::MachineLocale us("en_US");
// The C library's half is present only where scripts/install-deps.sh generated it;
// c_library() says whether it is.
#pragma once

#include "support/fresh_state.h"

#include <QLocale>

#include <clocale>
#include <string>

namespace orvex::testing {

class MachineLocale {
 public:
  explicit MachineLocale(const std::string& name) : before_(QLocale()) {
    QLocale::setDefault(QLocale(QString::fromStdString(name)));
    c_library_ = name == "C" || std::setlocale(LC_ALL, (name + ".UTF-8").c_str()) != nullptr;
  }
  ~MachineLocale() {
    QLocale::setDefault(before_);
    kestrine::testing::use_c_locale();
  }
  MachineLocale(const MachineLocale&) = delete;
  MachineLocale& operator=(const MachineLocale&) = delete;

  bool c_library() const { return c_library_; }

 private:
  QLocale before_;
  bool c_library_ = false;
};

}  // namespace orvex::testing
