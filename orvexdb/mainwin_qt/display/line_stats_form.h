// The line-statistics window ("Data Statistics Display") and the data-mask window ("Mask
// Data for Export"): thin modeless forms over the behaviour in display/, with the graph
// control behind the display's graph interface.
#pragma once

#include "display/statistics/data_mask.h"
#include "display/statistics/line_statistics.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace qel {
class Grapher;
}

namespace orvex::mainwin_qt {

class LineStatsForm : public QWidget {
  Q_OBJECT

 public:
  explicit LineStatsForm(QWidget* parent = nullptr);
  ~LineStatsForm() override;
  display::LineStatistics& behaviour() { return *behaviour_; }
  qel::Grapher* graph() const { return graph_; }
  QComboBox* leftAxis() const { return x_axis_; }
  QComboBox* rightAxis() const { return y_axis_; }
  QLineEdit* maskDepth() const { return mask_depth_; }
  QPushButton* maskButton(int n) const { return mask_[n]; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // Puts the behaviour's lists and choices on the controls without running their events.
  void show_controls();

  qel::Grapher* graph_;
  std::unique_ptr<display::GraphApi> graph_adapter_;
  std::unique_ptr<display::LineStatistics> behaviour_;
  QComboBox *x_axis_, *y_axis_, *range_, *dipole_, *style_;
  QLineEdit *spread_, *mask_depth_, *mask_sd_;
  QCheckBox* hide_;
  QPushButton* mask_[3];
  QLabel* readout_[3];
  bool filling_ = false;
};

class DataMaskForm : public QWidget {
  Q_OBJECT

 public:
  explicit DataMaskForm(QWidget* parent = nullptr);
  display::DataMaskWindow& behaviour() { return behaviour_; }
  QLineEdit* box(int index) const { return boxes_[index]; }
  QPushButton* applyButton(int n) const { return apply_[n]; }

 private:
  display::DataMaskWindow behaviour_;
  QLineEdit* boxes_[5];
  QPushButton* apply_[2];
};

// Installs the line-statistics window as the display's crossplot services: the menu
// item shows it, the display's refresh asks it to redraw.
void install_line_stats_window(QWidget* main_window);
// Shows the data-mask window, modeless (one at a time).
void show_data_mask_window(QWidget* main_window);

}  // namespace orvex::mainwin_qt
