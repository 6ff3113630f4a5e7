// The grid file selector: a one-line strip holding a grid or raster file, chosen with
// "..." or a double-click (open dialog), dropped from the desktop, or cleared; and a
// check box that ties the host's grid display to the master grid. The decisions live in
// GridFileSelection; this class places the widgets and raises the signals.
#pragma once

#include "qelpick/grid_file_selection.h"

#include <QString>
#include <QVariantMap>
#include <QWidget>

class QCheckBox;
class QFrame;
class QLineEdit;
class QMimeData;
class QPushButton;
class QToolButton;

namespace qel {

class GridFileSelector : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString GridFileName READ GridFileName WRITE setGridFileName)
  Q_PROPERTY(bool TieToMasterGrid READ TieToMasterGrid WRITE setTieToMasterGrid)
  Q_PROPERTY(bool ShowTieToMasterGrid READ ShowTieToMasterGrid WRITE setShowTieToMasterGrid)

 public:
  explicit GridFileSelector(QWidget* parent = nullptr);

  QString GridFileName() const { return QString::fromStdString(selection_.file_name()); }
  // Stores the path and shows its name; raises nothing.
  void setGridFileName(const QString& path);
  // The check box's state.
  bool TieToMasterGrid() const;
  // Checks or unchecks the box (reported when it is visible and the value changes),
  // then stores the value.
  void setTieToMasterGrid(bool on);
  bool ShowTieToMasterGrid() const;
  void setShowTieToMasterGrid(bool on);

  // The property bag. Reading also sets the check box, without raising anything.
  void readProperties(const QVariantMap& bag);
  QVariantMap writeProperties() const { return selection_.write_properties(); }

  const SelectorLayout& layoutTwips() const { return layout_; }
  QRect pixels(const TwipsRect& r) const;
  QFrame* frame() const { return frame_; }
  QLineEdit* fileBox() const { return file_box_; }
  QToolButton* selectButton() const { return select_; }
  QCheckBox* tieBox() const { return tie_; }
  QPushButton* clearButton() const { return clear_; }

 signals:
  void GridFileChanged(const QString& chFileName);
  void TieToMasterGridChanged(bool newValue);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void select_file();
  void clear_file();
  void drop_files(const QMimeData& mime);
  void tie_box_toggled(bool checked);
  void show_file();
  void apply_layout();

  GridFileSelection selection_;
  SelectorLayout layout_;
  double dpi_x_ = 96;
  double dpi_y_ = 96;
  QFrame* frame_ = nullptr;
  QLineEdit* file_box_ = nullptr;
  QToolButton* select_ = nullptr;
  QCheckBox* tie_ = nullptr;
  QPushButton* clear_ = nullptr;
  QWidget* label_ = nullptr;
};

}  // namespace qel
