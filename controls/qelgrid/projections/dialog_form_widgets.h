// What the projection dialogs' forms share: texts into Qt, named buttons, and lists
// refilled from a dialog's view without raising their change signals.
#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class QComboBox;
class QPushButton;
class QWidget;

namespace qelgrid::projections {

QString qt_text(const std::string& text);

// A button that is never the dialog's default (Enter in a box must not press it).
QPushButton* make_button(QWidget* parent, const char* name, const char* caption);

// The list shows the items with the one at `index` selected (-1: none); its signals stay
// quiet, so only the user's choices reach the dialog.
void fill_list(QComboBox* list, const std::vector<std::string>& items, int32_t index);

}  // namespace qelgrid::projections
