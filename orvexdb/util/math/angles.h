// Azimuths of survey lines and angles from vector components: the platform's
// (base/angles.h), where the controls reach them too.
#pragma once

#include "base/angles.h"

namespace orvex::util {

using kestrine::base::angle_from_components;
using kestrine::base::pi_as_stored;
using kestrine::base::pi_for_degrees;
using kestrine::base::segment_azimuth;

}  // namespace orvex::util
