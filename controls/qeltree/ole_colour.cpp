#include "qeltree/ole_colour.h"
#include "qcolour/bgr_colour.h"

namespace qel {

namespace {
// The system colour indices a host is likely to pass, with their palette roles.
QPalette::ColorRole role_of_system_index(quint32 index) {
  switch (index) {
    case 5:
      return QPalette::Base;  // window
    case 8:
      return QPalette::Text;  // window text
    case 13:
      return QPalette::Highlight;  // highlight
    case 14:
      return QPalette::HighlightedText;  // highlighted text
    case 16:
      return QPalette::Mid;  // button shadow
    case 17:
      return QPalette::PlaceholderText;  // grey text
    case 18:
      return QPalette::ButtonText;  // button text
    case 20:
      return QPalette::Light;  // button highlight
    case 23:
      return QPalette::ToolTipText;  // info text
    case 24:
      return QPalette::ToolTipBase;  // info background
    case 4:
      return QPalette::Window;  // menu
    case 7:
      return QPalette::WindowText;  // menu text
    default:
      return QPalette::Button;  // button face and the rest
  }
}
}  // namespace

QColor colour_from_ole(quint32 value, const QPalette& palette) {
  if (value & 0x80000000u) return palette.color(role_of_system_index(value & 0xFFu));
  return kestrine::qcolour::from_bgr(value);
}

quint32 ole_from_colour(const QColor& colour) { return kestrine::qcolour::to_bgr(colour); }

}  // namespace qel
