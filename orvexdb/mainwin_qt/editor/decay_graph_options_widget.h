// The controls beside the decay graph: the eight option boxes that switch what the
// graph shows, the "Null <=" and ">=" buttons of a picked decay (Command_null_decay_data)
// and the commands on every repeat with no room among the repeat buttons: "Clear all
// edits", the flip of every decay and "Fit Base".
#pragma once

#include "display/decay/decay_edit_saving.h"
#include "display/decay/decay_plot_limits.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QPushButton;

namespace orvex::mainwin_qt {

class DecayGraphOptionsWidget : public QWidget {
 public:
  // save: what the null buttons save the nulled decays through.
  explicit DecayGraphOptionsWidget(QWidget* parent = nullptr,
                                   display::DecayEditSave save = display::save_decay_edits);
  QCheckBox* option(display::DecayOptionBox box) const {
    return options_.at(static_cast<size_t>(box));
  }
  QPushButton* null_button(int index) const { return null_buttons_.at(index); }
  QPushButton* clear_all_button() const { return clear_all_; }
  QPushButton* flip_all_button() const { return flip_all_; }
  QPushButton* fit_base_button() const { return fit_base_; }
  // Values and visibility of the boxes and buttons as the editor's state holds them.
  void show_state();

 private:
  std::array<QCheckBox*, 8> options_{};
  std::array<QPushButton*, 2> null_buttons_{};
  QPushButton* clear_all_ = nullptr;
  QPushButton* flip_all_ = nullptr;
  QPushButton* fit_base_ = nullptr;
  display::DecayEditSave save_;
};

}  // namespace orvex::mainwin_qt
