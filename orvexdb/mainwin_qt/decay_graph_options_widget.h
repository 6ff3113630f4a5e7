// The controls beside the decay graph: the eight option boxes that switch what the
// graph shows, the "Null <=" and ">=" buttons of a picked decay (Command_null_decay_data)
// and "Clear all edits" of every repeat.
#pragma once

#include "display/decay_plot_limits.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QPushButton;

namespace orvex::mainwin_qt {

class DecayGraphOptionsWidget : public QWidget {
 public:
  explicit DecayGraphOptionsWidget(QWidget* parent = nullptr);
  QCheckBox* option(display::DecayOptionBox box) const {
    return options_.at(static_cast<size_t>(box));
  }
  QPushButton* null_button(int index) const { return null_buttons_.at(index); }
  QPushButton* clear_all_button() const { return clear_all_; }
  // Values and visibility of the boxes and buttons as the editor's state holds them.
  void show_state();

 private:
  std::array<QCheckBox*, 8> options_{};
  std::array<QPushButton*, 2> null_buttons_{};
  QPushButton* clear_all_ = nullptr;
};

}  // namespace orvex::mainwin_qt
