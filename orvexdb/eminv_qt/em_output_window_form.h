// Form_output_emlayer ("Output EMlayer EM inversion model") as widgets. What the
// controls hold and what the buttons and menus do is EmOutputWindow's; the form copies
// the widgets into its controls before each action and shows them back after it, and
// shows the output's progress.
#pragma once

#include "eminv/output_window/em_output_window.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTextEdit;

namespace orvex::eminv_qt {

class EmOutputWindowForm : public QDialog, public eminv::EmOutputProgress {
  Q_OBJECT

 public:
  explicit EmOutputWindowForm(QWidget* parent = nullptr);

  // The window's Load; false when no line is selected.
  bool load();

  eminv::EmOutputWindow& window() { return window_; }
  QLineEdit* outputFileBox() const { return output_file_; }
  QLineEdit* zCellBox() const { return z_cell_; }
  QLineEdit* maxErrorBox() const { return max_error_; }
  QCheckBox* nnGridsBox() const { return nn_grids_; }
  QPushButton* outputButton() const { return output_; }
  QTextEdit* progressText() const { return progress_text_; }

  void begin() override;
  void append_line(const std::string& text) override;
  void show_progress(int32_t percent, int32_t lines_written) override;
  void end() override;

 private:
  void take_controls();
  void show_controls();
  // Runs an action of the window between taking and showing the controls.
  template <class F>
  void act(F&& f) {
    take_controls();
    f();
    show_controls();
  }

  eminv::EmOutputWindow window_;
  QLineEdit *output_file_, *z_cell_, *max_depth_, *x_cell_, *max_basement_, *max_error_;
  QComboBox* depth_method_;
  QCheckBox *uniform_, *square_, *minc_grids_, *nn_grids_, *baseline_grids_, *station_grids_;
  QCheckBox *resistivity_grids_, *log_resistivity_grids_, *conductivity_grids_, *ms_conductivity_;
  QTextEdit* progress_text_;
  QLineEdit* num_output_;
  QProgressBar* progress_;
  QPushButton *output_, *done_;
};

}  // namespace orvex::eminv_qt
