// The layout store's view of Qt widgets: a window is the form, every widget inside it a
// control, with places and sizes in twips at the screen's resolution. A control array's
// element carries its index in the dynamic property "Index".
#pragma once

#include "qelsize/layout_store.h"

#include <memory>
#include <vector>

class QWidget;

namespace qel {

class WidgetForm : public ResizableForm {
 public:
  explicit WidgetForm(QWidget& window);
  ~WidgetForm() override;

  std::string name() const override;
  double top() const override;
  double left() const override;
  double height() const override;
  double width() const override;
  double scale_height() const override;
  double scale_width() const override;
  std::vector<ResizableControl*> controls() override;

 private:
  QWidget& window_;
  double dpi_x_;
  double dpi_y_;
  std::vector<std::unique_ptr<ResizableControl>> controls_;
};

}  // namespace qel
