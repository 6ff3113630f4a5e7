// The use-flag check boxes of the reading editor: the strip of six columns beside the
// decay graph (Check_repeat_data, _res, _IP and _mask, one column a repeat, with
// HScroll_repeat over longer repeat lists) and the three boxes of the current repeat
// (Check_repeat_use). The boxes show what the editor's state holds; a click runs the
// editor's handler and the boxes then show the state again.
#pragma once

#include <QWidget>

#include <array>

class QCheckBox;
class QScrollBar;

namespace orvex::mainwin_qt {

class RepeatStripWidget : public QWidget {
 public:
  // Rows of the strip, top to bottom.
  enum Row { Data = 0, Res = 1, IP = 2, Mask = 3 };

  explicit RepeatStripWidget(QWidget* parent = nullptr);
  QCheckBox* box(Row row, int index) const { return boxes_.at(row).at(index); }
  QScrollBar* scroll_bar() const { return scroll_; }
  // Columns, captions, colours, values and the scroll bar as the state holds them.
  void show_state();

 private:
  void clicked(Row row, int index);

  std::array<std::array<QCheckBox*, 6>, 4> boxes_{};
  QScrollBar* scroll_ = nullptr;
};

class RepeatUseBoxes : public QWidget {
 public:
  explicit RepeatUseBoxes(QWidget* parent = nullptr);
  QCheckBox* box(int index) const { return boxes_.at(index); }
  void show_state();

 private:
  std::array<QCheckBox*, 3> boxes_{};
};

}  // namespace orvex::mainwin_qt
