#include "qelgrid/projections/dialog_form_widgets.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>

namespace qelgrid::projections {

QString qt_text(const std::string& text) { return QString::fromStdString(text); }

QPushButton* make_button(QWidget* parent, const char* name, const char* caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

void fill_list(QComboBox* list, const std::vector<std::string>& items, int32_t index) {
  const QSignalBlocker block(list);
  if (list->count() != static_cast<int>(items.size())) {
    list->clear();
    for (const std::string& item : items) list->addItem(qt_text(item));
  } else {
    for (int i = 0; i < list->count(); ++i)
      list->setItemText(i, qt_text(items[static_cast<std::size_t>(i)]));
  }
  list->setCurrentIndex(index);
}

}  // namespace qelgrid::projections
