// Form_Gilvane, "EM Data Import": the widgets over EmImportDialog. Every edit and click
// goes to the plain dialog; the form then shows what the dialog holds.
#pragma once

#include <QDialog>
#include <QWidget>

#include "mainwin/em_import/em_import_dialog.h"

#include <array>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QGroupBox;
class QImage;
class QLabel;
class QLineEdit;
class QListWidget;
class QPainter;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QTreeView;

namespace qel {
class Grapher;
}
namespace orvex::display_qt {
class GrapherGraph;
}

namespace orvex::mainwin_qt {

// The colour of a plan point as the picture draws it.
QColor em_plan_colour(mainwin::EmPlanPoint::Colour colour);
// Draws the plan of reading locations on a white ground.
void paint_em_plan(QPainter& painter, const QSize& size,
                   const std::vector<mainwin::EmPlanPoint>& plan);

// Picture_locations: the plan, with the mouse position reported to the dialog.
class EmPlanPicture : public QWidget {
  Q_OBJECT

 public:
  EmPlanPicture(mainwin::EmImportDialog& dialog, QWidget* parent);

 signals:
  void mouseMovedTo(double x, double y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  mainwin::EmImportDialog& dialog_;
};

class EmImportForm : public QDialog {
  Q_OBJECT

 public:
  EmImportForm(mainwin::EmImportDialog& dialog, QWidget* parent = nullptr);
  ~EmImportForm() override;
  mainwin::EmImportDialog& dialog() { return dialog_; }
  // Shows what the dialog holds.
  void refresh();

  QListWidget* fileList() const { return files_; }
  QLineEdit* folderBox() const { return folder_; }
  QComboBox* lineDirection() const { return direction_; }
  QCheckBox* skipFlagged() const { return skip_flagged_; }
  QPushButton* importButton(int index) const { return import_[static_cast<size_t>(index)]; }
  QPushButton* doneButton() const { return done_; }
  EmPlanPicture* plan() const { return plan_; }
  QLabel* statusPanel(int index) const { return status_[static_cast<size_t>(index)]; }

 private:
  void build();
  void take_boxes();
  template <class F>
  void act(F f);

  mainwin::EmImportDialog& dialog_;
  bool updating_ = false;
  QFileSystemModel* folders_model_ = nullptr;
  QTreeView* folders_ = nullptr;
  QLineEdit* folder_ = nullptr;
  QLineEdit* extension_ = nullptr;
  QListWidget* files_ = nullptr;
  QPlainTextEdit* text_ = nullptr;
  qel::Grapher* graph_ = nullptr;
  std::unique_ptr<display_qt::GrapherGraph> graph_adapter_;
  QScrollBar* slider_ = nullptr;
  EmPlanPicture* plan_ = nullptr;
  std::array<QLabel*, 3> status_{};
  QCheckBox* skip_reading_ = nullptr;
  QCheckBox* skip_flagged_ = nullptr;
  QLineEdit* linear_ = nullptr;
  std::array<QLineEdit*, 7> loop_{};
  QComboBox* direction_ = nullptr;
  QCheckBox* geographic_ = nullptr;
  QCheckBox* all_components_ = nullptr;
  QComboBox* components_ = nullptr;
  std::array<QPushButton*, 3> import_{};
  QPushButton* done_ = nullptr;
  QGroupBox* projection_page_ = nullptr;
  QGroupBox* profile_page_ = nullptr;
  std::array<QComboBox*, 13> profile_{};
};

// Installs the form as the dialog the "EM data" command shows, and the "File Viewer"
// report face as the progress of the use-flag update.
void install_em_import_form(QWidget* main_window);

}  // namespace orvex::mainwin_qt
