// The enumerations carry Qt meta-data so that properties of these types work by name.
#include "qelplot/chart_types.h"

#include "moc_chart_types.cpp"
