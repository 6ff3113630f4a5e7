// Form_Plot_Info ("Program Defaults"): the widgets of the program-defaults dialog. The
// controls carry the names the error-definition procedures and the tests find them by;
// control arrays are named "<name>_<index>". Every rule is in ProgramDefaultsDialog.
#pragma once

#include "mainwin/preferences/program_defaults.h"

#include <QDialog>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace orvex::mainwin_qt {

class ProgramDefaultsForm : public QDialog {
  Q_OBJECT

 public:
  explicit ProgramDefaultsForm(QWidget* parent = nullptr, commands::SavePreferences save =
                                                              commands::program_save_preferences());

  mainwin::ProgramDefaultsDialog& dialog() { return dialog_; }
  QTabWidget* tabs() const { return tabs_; }
  QPushButton* doneButton() const { return done_; }
  QPushButton* cancelButton() const { return cancel_; }
  // Any control by its name.
  template <typename W>
  W* control(const QString& name) const {
    return findChild<W*>(name);
  }

 private:
  // Widgets tied to the dialog's entries: `push` shows an entry, `pull` takes it back.
  struct Binding {
    std::function<void()> push;
    std::function<void()> pull;
  };

  QLineEdit* text_box(const QString& name, std::string& entry, QWidget* parent);
  QCheckBox* check_box(const QString& name, const QString& caption, bool& entry, QWidget* parent);
  QComboBox* list_box(const QString& name, const char* const* items, int count, int32_t& entry,
                      QWidget* parent);
  QWidget* decay_page();
  QWidget* pseudosection_page();
  QWidget* errors_page();
  QWidget* general_page();
  void push_all();
  void pull_all();
  void on_done();
  void on_cancel();

  mainwin::ProgramDefaultsDialog dialog_;
  std::vector<Binding> bindings_;
  std::vector<QCheckBox*> topo_boxes_;
  std::vector<QLabel*> min_labels_, max_labels_;
  std::vector<QPushButton*> limits_buttons_;
  QTabWidget* tabs_ = nullptr;
  QPushButton* done_ = nullptr;
  QPushButton* cancel_ = nullptr;
  bool pushing_ = false;
};

// Installs this form as the program-defaults dialog of the main window's commands.
void install_program_defaults_dialog(QWidget* main_window);

}  // namespace orvex::mainwin_qt
