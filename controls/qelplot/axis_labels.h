// Texts of the axis tick labels.
#pragma once

#include <QString>

namespace qel::chart {

// The number pattern of an axis' labels for its tick interval: "0", "0.0" ... "0.0000".
QString tick_label_format(double interval);

// A value in a pattern of tick_label_format; a result that rounds to zero has no sign.
QString format_with_pattern(double value, const QString& pattern);

// The label of the axis-space value u on an axis of the type, cut-off and base.
QString format_tick_label(double u, int axis_type, double cutoff, const QString& linear_format,
                          double base);

}  // namespace qel::chart
