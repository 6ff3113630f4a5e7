// One application object for the whole test program: fonts, images and widgets need it.
#include "support/qt_app_environment.h"

namespace {

const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new kestrine::testing::QtApplicationEnvironment);

}  // namespace
