// Reading and writing the values of a control's saved property bag (a QVariantMap of
// properties under string keys): conversions that accept what a container may hand back,
// a reader that stops at the first value it cannot convert, and writers that leave out a
// value equal to its save default. The graph control and the grid viewer both save this way.
#pragma once

#include <QFont>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace qel::bag {

std::optional<double> as_double(const QVariant& v);
// Colours are stored with their high bit, so the unsigned range is accepted too.
std::optional<qint32> as_long(const QVariant& v);
std::optional<bool> as_bool(const QVariant& v);
std::optional<QString> as_text(const QVariant& v);
std::optional<QFont> as_font(const QVariant& v);

// Reads one key after another; the first failure stops every later read.
class BagReader {
 public:
  explicit BagReader(const QVariantMap& bag) : bag_(bag) {}

  template <class T, class Convert>
  void read(const char* key, T& target, const T& load_default, Convert convert) {
    if (!error_.isEmpty()) return;
    const auto it = bag_.find(QString::fromLatin1(key));
    if (it == bag_.end()) {
      target = load_default;
      return;
    }
    const auto value = convert(*it);
    if (!value) {
      error_ = QStringLiteral("Type mismatch in the saved value of \"%1\"").arg(QLatin1String(key));
      return;
    }
    target = static_cast<T>(*value);
  }
  const QString& error() const { return error_; }

 private:
  const QVariantMap& bag_;
  QString error_;
};

// Writes a value unless it equals its save default.
template <class T>
void put(QVariantMap& bag, const char* key, const T& value, const T& save_default) {
  if (value != save_default) bag.insert(QString::fromLatin1(key), QVariant::fromValue(value));
}
template <class T>
void put_always(QVariantMap& bag, const char* key, const T& value) {
  bag.insert(QString::fromLatin1(key), QVariant::fromValue(value));
}

}  // namespace qel::bag
