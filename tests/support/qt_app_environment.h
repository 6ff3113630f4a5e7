// One application object for a whole widget test program, ended before static
// destruction so that no shown widget's platform window outlives main. Widget tests run
// on the offscreen platform unless the caller chose another. Register it once per test
// program:
//   const auto* const kApp = ::testing::AddGlobalTestEnvironment(
//       new kestrine::testing::QtApplicationEnvironment);
#pragma once

#include "support/application_environment.h"

#include <QApplication>

namespace kestrine::testing {

class QtApplicationEnvironment : public ApplicationEnvironment<QApplication> {
 public:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ApplicationEnvironment<QApplication>::SetUp();
  }
};

}  // namespace kestrine::testing
