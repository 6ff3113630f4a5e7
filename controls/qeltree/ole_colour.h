// Colours as hosts pass them: 0x00BBGGRR, or 0x80000000 plus a system colour index.
#pragma once

#include <QColor>
#include <QPalette>

namespace qel {

// The colour a host value stands for; system colour indices take the palette's colour.
QColor colour_from_ole(quint32 value, const QPalette& palette);
// The 0x00BBGGRR value of a colour.
quint32 ole_from_colour(const QColor& colour);

}  // namespace qel
