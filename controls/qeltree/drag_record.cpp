#include "qeltree/drag_record.h"

namespace qel {

QByteArray drag_record_bytes(quintptr tree_id, quintptr item_id) {
  const QString text = QStringLiteral("H:%1;N:%2").arg(tree_id).arg(item_id);
  QByteArray bytes;
  bytes.reserve(text.size() * 2);
  for (const QChar c : text) {
    bytes.append(static_cast<char>(c.unicode() & 0xFF));
    bytes.append(static_cast<char>(c.unicode() >> 8));
  }
  return bytes;
}

bool parse_drag_record(const QString& text, quintptr& tree_id, quintptr& item_id) {
  if (text.size() <= 6 || !text.startsWith(QLatin1String("H:"))) return false;
  const qsizetype sep = text.indexOf(QLatin1String(";N:"));
  if (sep < 0 || sep + 1 <= 3) return false;
  bool ok = false;
  const quintptr tree = text.mid(2, sep - 2).trimmed().toULongLong(&ok);
  if (ok) tree_id = tree;
  QString rest = text.mid(sep + 3);
  const qsizetype nul = rest.indexOf(QChar(0));
  if (nul >= 0) rest.truncate(nul);
  const quintptr node = rest.trimmed().toULongLong(&ok);
  if (ok) item_id = node;
  return tree_id != 0 && item_id != 0;
}

bool parse_drag_record(const QByteArray& bytes, quintptr& tree_id, quintptr& item_id) {
  QString text;
  text.reserve(bytes.size() / 2);
  for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
    text.append(QChar(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                            (static_cast<unsigned char>(bytes[i + 1]) << 8))));
  return parse_drag_record(text, tree_id, item_id);
}

}  // namespace qel
