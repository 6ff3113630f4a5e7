// Form_MemMax ("Maximum Memory"): the memory figures refreshed every second and the
// probe of how much memory the program can take.
#pragma once

#include <QDialog>
#include <array>

#include "mainwin/diagnostics/memory_monitor.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QCheckBox;
class QTimer;

namespace orvex::mainwin_qt {

class MemoryMonitorForm : public QDialog {
  Q_OBJECT

 public:
  explicit MemoryMonitorForm(QWidget* parent = nullptr, mainwin::MemoryStatusSource source = {});

  mainwin::MemoryMonitor& monitor() { return monitor_; }
  QPushButton* actionButton() const { return action_; }
  QPushButton* doneButton() const { return done_; }
  QCheckBox* useArrayBox() const { return use_array_; }
  QRadioButton* typeOption(int index) const { return types_[static_cast<size_t>(index)]; }
  QLabel* totalLabel(int kind) const { return total_[static_cast<size_t>(kind)]; }
  QLabel* availableLabel(int kind) const { return available_[static_cast<size_t>(kind)]; }
  QLabel* changeLabel(int kind) const { return change_[static_cast<size_t>(kind)]; }
  QLabel* loadLabel() const { return load_; }
  QLabel* sizeLabel() const { return elements_; }
  QTimer* timer() const { return timer_; }

  // The timer's work, callable from tests.
  void tick();

 private:
  void action();
  void showTexts();

  mainwin::MemoryMonitor monitor_;
  std::array<QLabel*, 3> total_{};
  std::array<QLabel*, 3> available_{};
  std::array<QLabel*, 3> change_{};
  QLabel* load_;
  QLabel* elements_;
  std::array<QRadioButton*, 4> types_{};
  QCheckBox* use_array_;
  QPushButton* action_;
  QPushButton* done_;
  QTimer* timer_;
};

}  // namespace orvex::mainwin_qt
