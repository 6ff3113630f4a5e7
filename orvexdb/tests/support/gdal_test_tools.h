// The display tests' names for GDAL's command-line tools (support/gdal_tools.h).
#pragma once

#include "support/gdal_tools.h"

namespace orvex::display::testing {

using kestrine::testing::gdal_transform_point;
using kestrine::testing::gdal_translate;
using kestrine::testing::have_gdal;
using kestrine::testing::run;

}  // namespace orvex::display::testing
