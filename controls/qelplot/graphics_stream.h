// The byte form of a graphics list that hosts keep and hand back for replay: every
// element 0..capacity, little-endian, no padding, then one zero byte.
#pragma once

#include "qelplot/graphics_items.h"

#include <QByteArray>

namespace qel {

QByteArray graphics_to_bytes(const GraphicsList& list);

// Reads elements 0..count into `list` (count = the item count the bytes were made
// with). False, with `list` untouched, when the bytes end early or a length, dimension
// count or element count does not fit what is left.
bool graphics_from_bytes(const QByteArray& bytes, int count, GraphicsList& list);

}  // namespace qel
