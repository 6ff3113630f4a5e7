// The private drag record a tree puts on its drag data: "H:<tree id>;N:<item id>".
#pragma once

#include <QByteArray>
#include <QString>

namespace qel {

// The record as UTF-16LE bytes, no terminator.
QByteArray drag_record_bytes(quintptr tree_id, quintptr item_id);

// Reads the record's text. False for text of six characters or fewer, without a
// leading "H:", or whose first ";N:" is missing or starts at position 3 or earlier
// (1-based); the arguments are then left alone. A number that does not convert leaves
// its argument as passed. True when both arguments end up non-zero.
bool parse_drag_record(const QString& text, quintptr& tree_id, quintptr& item_id);
// The same over the record's bytes.
bool parse_drag_record(const QByteArray& utf16le, quintptr& tree_id, quintptr& item_id);

}  // namespace qel
