// Form_view_table ("Database Table"): the table viewer's grid with its edit box, the
// record navigation bar, "Start Editing" and "Done". Its behaviour is the viewer's
// (mainwin/database/table_viewer.h); the form wires the widgets to it.
#pragma once

#include "mainwin/database/table_form_size.h"
#include "mainwin/database/table_viewer.h"

#include <QDialog>

#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace orvex::mainwin_qt {

class TableViewerModel;

class TableViewerForm : public QDialog {
  Q_OBJECT

 public:
  // Loads the viewer on `name` at once; a failure has been shown when this returns.
  explicit TableViewerForm(std::string name, QWidget* parent = nullptr);
  ~TableViewerForm() override;

  mainwin::TableViewer& viewer() { return viewer_; }
  TableViewerModel* model() const { return model_; }
  QTableView* grid() const { return grid_; }
  QLineEdit* editBox() const { return edit_; }
  QPushButton* allowEditButton() const { return allow_edit_; }
  QPushButton* doneButton() const { return done_; }
  QWidget* dataControl() const { return data_control_; }
  QToolButton* navigationButton(int which) const;  // 0 first, 1 previous, 2 next, 3 last

  void done(int result) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void cell_clicked(const QModelIndex& index);
  void store_on_enter();
  void sync_editor();
  void reposition(int64_t grid_row);
  void lay_out();

  mainwin::TableViewer viewer_;
  TableViewerModel* model_ = nullptr;
  QTableView* grid_ = nullptr;
  QLineEdit* edit_ = nullptr;
  QWidget* data_control_ = nullptr;
  QToolButton* navigation_[4] = {};
  QLabel* data_caption_ = nullptr;
  QPushButton* allow_edit_ = nullptr;
  QPushButton* done_ = nullptr;
  mainwin::TwipsSize minimum_;
};

// Installs this form as the table viewer the "View Table" menu opens.
void install_table_viewer(QWidget* main_window);

}  // namespace orvex::mainwin_qt
