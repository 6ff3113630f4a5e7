// The enumerations carry Qt meta-data so that properties of these types work by name.
#include "qelgrid/viewer/viewer_types.h"

#include "moc_viewer_types.cpp"
