#include "qelplot/file_names.h"

#include <QDir>
#include <QFileInfo>

namespace qel {

QString file_path(const QString& fname) {
  const int last = fname.lastIndexOf(QLatin1Char('/'));
  if (last < 0) return {};
  if (fname.endsWith(QLatin1Char('/'))) {
    if (!fname.contains(QLatin1Char('.'))) return fname;
    QString full = QDir::cleanPath(QFileInfo(fname).absoluteFilePath());
    if (!full.endsWith(QLatin1Char('/'))) full += QLatin1Char('/');
    return full;
  }
  const QString full = QFileInfo(fname).absoluteFilePath();
  return full.left(full.lastIndexOf(QLatin1Char('/')) + 1);
}

QString file_dir(const QString& fname) {
  QString t = file_path(fname);
  const int last = t.lastIndexOf(QLatin1Char('/'));
  if (last >= 0) t = t.left(last + 1);
  if (t.isEmpty()) return {};
  if (!t.startsWith(QLatin1Char('/'))) t.prepend(QLatin1Char('/'));
  if (!t.endsWith(QLatin1Char('/'))) t += QLatin1Char('/');
  return t;
}

void change_dir(const QString& dirname) {
  const QString name = dirname.trimmed();
  if (name.isEmpty()) return;
  const QFileInfo info(dirname);
  if (info.absoluteFilePath() == QDir::currentPath()) return;
  if (info.isDir()) {
    QDir::setCurrent(info.absoluteFilePath());
  } else if (info.exists()) {
    const QString folder = file_dir(info.absoluteFilePath());
    if (QFileInfo(folder).isDir()) QDir::setCurrent(folder);
  }
}

}  // namespace qel
