// Colours as the stored settings and the controls' properties hold them: one 32-bit
// value with red in the low byte, then green, then blue (BGR order read from the top).
// The only conversion between that form and Qt's colours.
#pragma once

#include <QColor>

#include <cstdint>

namespace kestrine::qcolour {

// The colour of a BGR value; the top byte is not part of the colour and is ignored.
QColor from_bgr(uint32_t bgr);
// The BGR value of a colour (its red, green and blue; alpha is dropped).
uint32_t to_bgr(const QColor& colour);

}  // namespace kestrine::qcolour
