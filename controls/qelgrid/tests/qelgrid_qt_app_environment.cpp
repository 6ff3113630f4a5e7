// One application object for the whole test program: the viewer's widgets need it.
#include "support/qt_app_environment.h"

namespace {

const auto* const kQelgridEnvironment =
    ::testing::AddGlobalTestEnvironment(new kestrine::testing::QtApplicationEnvironment);

}  // namespace
