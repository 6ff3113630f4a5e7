// Form_geosoft_definitions ("GEOSOFT Data Definitions"): the grid of column definitions
// with the database-name list and the scale box as its editors, the File menu of
// name lists, and the frequency page. The behaviour is GeosoftDefinitionsDialog's; the
// form shows its state after every event it passes on.
#pragma once

#include <QDialog>

#include "import/definitions/geosoft_definitions_dialog.h"

class QComboBox;
class QFrame;
class QLineEdit;
class QTableWidget;

namespace orvex::mainwin_qt {

class GeosoftDefinitionsForm : public QDialog {
  Q_OBJECT

 public:
  explicit GeosoftDefinitionsForm(QWidget* parent = nullptr);

  const import::GeosoftDefinitionsDialog& dialog() const { return dialog_; }
  // No command of the program shows the frequency page; tests reach it here.
  void showFrequencyPage();
  // Escape on the window and the close box: nothing is put in force.
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void clicked_in_grid(const import::GeosoftDefinitionsDialog::Selection& selection);
  // The selection of the grid in the dialog's rows (row 0 is the header).
  import::GeosoftDefinitionsDialog::Selection grid_selection() const;
  void fill_grid();
  // Shows the dialog's state: the editable cells, the open editor, the page, and closes
  // the window once the dialog is closed.
  void follow();

  import::GeosoftDefinitionsDialog dialog_;
  QFrame* names_page_ = nullptr;
  QFrame* frequency_page_ = nullptr;
  QTableWidget* grid_ = nullptr;
  QComboBox* names_ = nullptr;
  QLineEdit* scale_ = nullptr;
  QLineEdit* base_frequency_ = nullptr;
  QLineEdit* harmonics_ = nullptr;
  bool following_ = false;
};

// "Specify Geosoft Data Names" of the import window shows the form over the main window.
void install_geosoft_definitions_dialog(QWidget* main_window);

}  // namespace orvex::mainwin_qt
