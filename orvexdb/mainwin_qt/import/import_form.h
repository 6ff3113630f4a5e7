// Form_import ("Import IP Data file"): the file pane and database grid, the options on
// four tabs, the command buttons and the file choice. The behaviour is ImportWindow's;
// the form copies its widgets into the window's control record before each command and
// back after it.
#pragma once

#include "import/window/import_window.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTextEdit;
class QWidget;

namespace orvex::import {
struct ImportWindowControls;
struct ComboValue;
}  // namespace orvex::import

namespace orvex::mainwin_qt {

class ImportForm : public QDialog {
  Q_OBJECT

 public:
  explicit ImportForm(QWidget* parent = nullptr);
  ~ImportForm() override;

  import::ImportWindow& window() { return *window_;
} QTextEdit* textPane() const {
  return text_pane_;
}
QTableWidget* databaseGrid() const { return grid_; }
QTabWidget* tabs() const { return tabs_; }
// The command button of an index (0 to 3).
QPushButton* commandButton(int index) const { return commands_.at(index); }
QPushButton* doneButton() const { return done_; }

// The widgets from the control record, and the record from the widgets.
void showControls();
void takeControls();

protected:
void showEvent(QShowEvent* event) override;

private:
struct TextBinding {
  QLineEdit* box;
  std::function<std::string&(import::ImportWindowControls&)> value;
};
struct CheckBinding {
  QCheckBox* box;
  std::function<bool&(import::ImportWindowControls&)> value;
};
struct ComboBinding {
  QComboBox* box;
  std::function<import::ComboValue&(import::ImportWindowControls&)> value;
};
struct Visibility {
  std::vector<QWidget*> widgets;
  std::function<bool(const import::ImportWindowControls&)> shown;
};

QWidget* page(const char* title);
QLineEdit* text(QWidget* page, const char* name, const char* label,
                std::function<std::string&(import::ImportWindowControls&)> value);
QCheckBox* check(QWidget* page, const char* name, const char* caption,
                 std::function<bool&(import::ImportWindowControls&)> value);
QComboBox* combo(QWidget* page, const char* name, const char* label, bool editable,
                 std::function<import::ComboValue&(import::ImportWindowControls&)> value);
void build_tabs();
void place_markers();
void clear_count();
// Runs a window member between taking and showing the controls.
void run(const std::function<void()>& action);

std::unique_ptr<import::ImportWindow> window_;
QTextEdit* text_pane_;
QTableWidget* grid_;
QTabWidget* tabs_;
std::vector<QPushButton*> commands_;
QPushButton* done_;
QLineEdit* file_name_;
QLineEdit* count_box_;
std::vector<TextBinding> texts_;
std::vector<CheckBinding> checks_;
std::vector<ComboBinding> combos_;
std::vector<Visibility> visibility_;
// The electrode labels (C1, C2, P1, P2) and the Tx and Rx markers of the two diagrams.
QLabel* electrodes_[2][4] = {};
QLabel* markers_[2][2] = {};
bool loaded_ = false;
};  // namespace orvex::mainwin_qt

// Shows the import window modally over the main window.
void show_import_window(QWidget* main_window);

// Installs what the import window asks of the main window: its caption and the
// point-transform dialog.
void install_import_window_services(QWidget* main_window);

}  // namespace orvex::mainwin_qt
