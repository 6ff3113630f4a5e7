/* Public interface of the numerical library libqelmath.so.
 *
 * Calling convention: every argument is passed by reference. A text argument is a
 * char pointer immediately followed by its length as an int32_t passed by value;
 * texts are blank-padded and never NUL-terminated on output. Arrays are 1-based and
 * column-major at this boundary (the first index runs fastest). Statuses are 0 for
 * success and negative for failure. */
#ifndef QELMATH_H
#define QELMATH_H

#include <stdint.h>

#include "qelmath/qel_system.h"
#include "qelmath/qel_gridfile.h"
#include "qelmath/qel_gridheader.h"
#include "qelmath/qel_gridconvert.h"
#include "qelmath/qel_gridstats.h"
#include "qelmath/qel_triangulation.h"
#include "qelmath/qel_geometry.h"
#include "qelmath/qel_colour.h"
#include "qelmath/qel_gridops.h"
#include "qelmath/qel_gridresample.h"
#include "qelmath/qel_gridstitch.h"
#include "qelmath/qel_least_squares.h"
#include "qelmath/qel_gridproc.h"
#include "qelmath/qel_gridfill.h"
#include "qelmath/qel_gridboundary.h"
#include "qelmath/qel_contour.h"
#include "qelmath/qel_detrend.h"
#include "qelmath/qel_gridding.h"
#include "qelmath/qel_spline_gridding.h"
#include "qelmath/qel_channels.h"
#include "qelmath/qel_fieldmodels.h"
#include "qelmath/qel_transforms.h"
#include "qelmath/qel_transform_grids.h"
#include "qelmath/qel_euler.h"
#include "qelmath/qel_filter_design.h"
#include "qelmath/qel_bodies.h"
#include "qelmath/qel_facets.h"
#include "qelmath/qel_rhoplus.h"
#include "qelmath/qel_sections.h"
#include "qelmath/qel_mt2d.h"
#include "qelmath/qel_mt_impedance.h"

#endif
