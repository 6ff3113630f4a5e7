// A page of a window's tabs that scrolls when the window is lower or narrower than the
// page's rows, so that a window of many options still fits the screen and no row is
// pressed onto the next. Its size hint is the whole page's: a window sized to its hint
// opens as large as its pages need, as far as the screen allows.
#pragma once

class QScrollArea;
class QWidget;

namespace orvex::export_qt {

// The scroll area that holds `page`, which keeps at least its layout's minimum size.
QScrollArea* scrolled_page(QWidget* page);

// Places again, by their own layouts at their present sizes, every widget inside
// `root`: after the window's resizer scaled them from the load's record, the rows of
// options shown or hidden since then take their places.
void replace_contents(QWidget& root);

}  // namespace orvex::export_qt
