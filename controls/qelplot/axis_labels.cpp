#include "qelplot/axis_labels.h"

#include "qelplot/chart_types.h"

#include <cmath>

namespace qel::chart {
namespace {

double R(double z) { return std::nearbyint(z); }

}  // namespace

QString tick_label_format(double interval) {
  double t = std::fabs(interval);
  int i = 0;
  // An interval below the 0.001 test (0.00001) still needs decimals: it counts as
  // fractional while it rounds to 0.
  while (i < 4 && (std::fabs(t - R(t)) > 0.001 || (t != 0 && R(t) == 0))) {
    t *= 10;
    ++i;
  }
  return i == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(i, QLatin1Char('0'));
}

QString format_with_pattern(double value, const QString& pattern) {
  const qsizetype point = pattern.indexOf(QLatin1Char('.'));
  const int decimals = point < 0 ? 0 : static_cast<int>(pattern.size() - point - 1);
  QString s = QString::number(value, 'f', decimals);
  // Accumulated ticks land a hair below zero; "-0.00" is not a label.
  if (s.startsWith(QLatin1Char('-')) &&
      s.mid(1).count(QLatin1Char('0')) + s.count(QLatin1Char('.')) == s.size() - 1)
    s.remove(0, 1);
  return s;
}

QString format_tick_label(double u, int axis_type, double cutoff, const QString& linear_format,
                          double base) {
  if (axis_type == linear) return format_with_pattern(u, linear_format);
  const double log_cutoff = std::log(cutoff) / std::log(base);
  if (u > -1 && u < 1) {
    if (cutoff >= 1) return format_with_pattern(u * cutoff, QStringLiteral("0"));
    const int decimals = static_cast<int>(std::fabs(R(log_cutoff))) + 1;
    return format_with_pattern(u * cutoff,
                               QStringLiteral("0.") + QString(decimals, QLatin1Char('0')));
  }
  const double a = std::fabs(u);
  const double whole = std::trunc(a);
  const int e = static_cast<int>(whole - 1 + R(log_cutoff));
  QString label;
  if (base != 10) {
    const double p = std::pow(base, e);
    if (std::fabs(p) >= 10000 || e < 0) {
      const double d = R((a - whole) * base) + 1;
      label = QString::number(d, 'f', 0) + QLatin1Char('x') + QString::number(base, 'g', 15) +
              QLatin1Char('^') + QString::number(e);
    } else {
      label = QString::number(p, 'f', 0);
    }
  } else {
    double d = R((a - whole) * 10);
    if (d == 0) d = 1;
    const QString ds = QString::number(d, 'f', 0);
    switch (e) {
      case 0:
        label = ds;
        break;
      case 1:
        label = ds + QStringLiteral("0");
        break;
      case 2:
        label = ds + QStringLiteral("00");
        break;
      case 3:
        label = ds + QStringLiteral("000");
        break;
      case -1:
        label = QStringLiteral("0.") + ds;
        break;
      case -2:
        label = QStringLiteral("0.0") + ds;
        break;
      case -3:
        label = QStringLiteral("0.00") + ds;
        break;
      default:
        label = ds + QStringLiteral("x10^") + QString::number(e);
        break;
    }
  }
  return u < 0 ? QLatin1Char('-') + label : label;
}

}  // namespace qel::chart
