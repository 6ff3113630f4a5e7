#include "qelplot/property_bag_values.h"

#include <cmath>
#include <limits>

namespace qel::bag {

std::optional<double> as_double(const QVariant& v) {
  bool ok = false;
  const double d = v.toDouble(&ok);
  if (!ok || std::isnan(d)) return std::nullopt;
  return d;
}

std::optional<qint32> as_long(const QVariant& v) {
  const auto d = as_double(v);
  if (!d) return std::nullopt;
  const double r = std::nearbyint(*d);
  if (r < std::numeric_limits<qint32>::min() || r > std::numeric_limits<quint32>::max())
    return std::nullopt;
  return static_cast<qint32>(static_cast<qint64>(r));
}

std::optional<bool> as_bool(const QVariant& v) {
  if (v.typeId() == QMetaType::Bool) return v.toBool();
  if (v.typeId() == QMetaType::QString) {
    const QString s = v.toString().trimmed();
    if (s.compare("true", Qt::CaseInsensitive) == 0) return true;
    if (s.compare("false", Qt::CaseInsensitive) == 0) return false;
  }
  const auto d = as_double(v);
  if (!d) return std::nullopt;
  return *d != 0;
}

std::optional<QString> as_text(const QVariant& v) {
  if (!v.canConvert<QString>()) return std::nullopt;
  return v.toString();
}

std::optional<QFont> as_font(const QVariant& v) {
  if (v.typeId() == QMetaType::QFont) return v.value<QFont>();
  if (v.typeId() != QMetaType::QString) return std::nullopt;
  QFont f;
  if (!f.fromString(v.toString())) return std::nullopt;
  return f;
}

}  // namespace qel::bag
