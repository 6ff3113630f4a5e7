#include "text/locale_numbers.h"

#include <QLocale>
#include <QString>

namespace kestrine::text {

std::optional<double> locale_number(std::string_view text) {
  const QString s = QString::fromUtf8(text.data(), qsizetype(text.size())).trimmed();
  if (s.isEmpty()) return std::nullopt;
  // Numbers in files are written with a point whatever the reader's locale, so the
  // C form is tried first (without group separators, so "1,234" is left to the locale);
  // a user's own form ("12,5" under a comma locale) is still taken.
  bool ok = false;
  QLocale c = QLocale::c();
  c.setNumberOptions(QLocale::RejectGroupSeparator);
  double v = c.toDouble(s, &ok);
  if (ok) return v;
  v = QLocale().toDouble(s, &ok);
  if (!ok) return std::nullopt;
  return v;
}

bool is_numeric(std::string_view text) { return locale_number(text).has_value(); }

}  // namespace kestrine::text
