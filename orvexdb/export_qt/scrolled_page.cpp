#include "export_qt/scrolled_page.h"

#include <QApplication>
#include <QLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <functional>

namespace orvex::export_qt {

namespace {

class PageScrollArea final : public QScrollArea {
 public:
  QSize sizeHint() const override {
    const int frame = 2 * frameWidth();
    QSize hint = widget() ? widget()->sizeHint() : QSize();
    // Room for the vertical bar, so that a page shown whole needs no horizontal one.
    hint += QSize(frame + style()->pixelMetric(QStyle::PM_ScrollBarExtent), frame);
    return hint;
  }
};

}  // namespace

QScrollArea* scrolled_page(QWidget* page) {
  auto* area = new PageScrollArea;
  area->setFrameShape(QFrame::NoFrame);
  if (QLayout* layout = page->layout()) layout->setSizeConstraint(QLayout::SetMinimumSize);
  area->setWidget(page);
  area->setWidgetResizable(true);
  return area;
}

void replace_contents(QWidget& root) {
  std::function<void(QWidget&)> place = [&](QWidget& w) {
    for (QObject* child : w.children()) {
      auto* inner = qobject_cast<QWidget*>(child);
      if (!inner || inner->isWindow()) continue;
      if (QLayout* layout = inner->layout()) {
        layout->invalidate();
        layout->activate();
      }
      // Widgets that place their parts themselves (tabs, scroll areas) do so on a resize.
      QResizeEvent resized(inner->size(), inner->size());
      QApplication::sendEvent(inner, &resized);
      place(*inner);
    }
  };
  if (QLayout* layout = root.layout()) {
    layout->invalidate();
    layout->activate();
  }
  QResizeEvent resized(root.size(), root.size());
  QApplication::sendEvent(&root, &resized);
  place(root);
}

}  // namespace orvex::export_qt
