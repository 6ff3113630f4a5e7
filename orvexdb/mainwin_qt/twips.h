// Window sizes in twips, the unit the program stores them in, from and to pixels.
#pragma once

#include <QSize>

#include "mainwin/dialogs/point_transform_dialog.h"
#include "util/runtime/screen_metrics.h"

namespace orvex::mainwin_qt {

inline QSize pixels_of(mainwin::TwipsSize size) {
  return {static_cast<int>(size.width / static_cast<double>(util::twips_per_pixel_x()) + 0.5),
          static_cast<int>(size.height / static_cast<double>(util::twips_per_pixel_y()) + 0.5)};
}

inline mainwin::TwipsSize twips_of(QSize size) {
  return {size.width() * static_cast<double>(util::twips_per_pixel_x()),
          size.height() * static_cast<double>(util::twips_per_pixel_y())};
}

}  // namespace orvex::mainwin_qt
