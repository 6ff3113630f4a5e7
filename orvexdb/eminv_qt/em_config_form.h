// The "EM Inversion configuration data" window: a thin modeless form over
// EmConfigWindow. It mirrors the window's texts, grids and graph and hands every event
// to it; the result display fills it while "Inv conf" is ticked.
#pragma once

#include "eminv/config_window/em_config_window.h"

#include <QDialog>

#include <map>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QScrollBar;
class QTableWidget;

namespace orvex::display {
class GraphApi;
}

namespace orvex::eminv_qt {

class EmConfigForm final : public QDialog {
 public:
  // Installs itself as the result display's configuration window until it is destroyed.
  explicit EmConfigForm(QWidget* parent);
  ~EmConfigForm() override;

  eminv::EmConfigWindow& window() { return window_; }
  // Closes the window when it is loaded (the main window's unload).
  void unload();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void build();
  void refresh();
  QLineEdit* box(const char* name, bool editable);
  static void fill_grid(QTableWidget* grid, const std::vector<std::vector<std::string>>& cells);

  eminv::EmConfigWindow window_;
  std::unique_ptr<display::GraphApi> graph_;
  std::map<std::pair<eminv::ConfigBox, int32_t>, QLineEdit*> boxes_;
  QLineEdit *name_ = nullptr, *iterations_ = nullptr, *smoothness_ = nullptr;
  QLineEdit *model_name_ = nullptr, *model_layers_ = nullptr, *actual_layers_ = nullptr;
  QLineEdit *misfit_ = nullptr, *its_ = nullptr, *offset_ = nullptr, *scale_ = nullptr;
  QTableWidget *decay_ = nullptr, *model_ = nullptr;
  QComboBox* models_ = nullptr;
  QScrollBar* scroll_ = nullptr;
  QCheckBox *previous_ = nullptr, *reject_ = nullptr;
  bool refreshing_ = false;
};

}  // namespace orvex::eminv_qt
