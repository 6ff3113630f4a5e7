// The viewer's own mouse pointers, by the names the cursor modes use: CursorZoomIn,
// CursorZoomOut, CursorPan, CursorMeasure and CursorProfile, built into the control.
#pragma once

#include "qelgrid/viewer/viewer_types.h"

#include <QCursor>
#include <QPixmap>

#include <string_view>

namespace qelgrid::viewer {

// The named picture; a null picture for a name that is none of the five.
QPixmap cursor_picture(std::string_view name);
// The pointer made from the named picture with its hot spot; the cross-hair for any
// other name.
QCursor named_pointer(std::string_view name);
// The picture a cursor mode shows; empty for the modes that show the cross-hair (select,
// digitise) and for the overview pan, which keeps the pointer it has.
std::string_view pointer_name_for_mode(enmCursorMode mode);

}  // namespace qelgrid::viewer
