// Checked only by the include-layering test as if it were a grid-file header of the
// numerical library: it includes the filter transforms above it, which the file layer
// does not declare, so the include check must refuse it.
#pragma once

#include "transforms/transform_driver.h"
