// The file view control: a file as its first text lines and as 400-byte pages of bytes
// or numbers. All state and decoding live in FileViewModel; this widget lays out,
// paints and forwards clicks.
#pragma once

#include "qelfile/file_view_model.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTabWidget;

namespace qel {

// A custom-painted column of the binary page.
class PageArea : public QWidget {
  Q_OBJECT
 public:
  using Painter = std::function<void(QPainter&)>;
  using Press = std::function<void(QMouseEvent*)>;
  PageArea(Painter paint, Press press, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  Painter paint_;
  Press press_;
};

class FileView : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString Filename READ Filename WRITE setFilename NOTIFY FilenameChanged)

 public:
  explicit FileView(QWidget* parent = nullptr);

  QString Filename() const;
  // Loads the file and tells the container ("FileName") that the property changed.
  void setFilename(const QString& path);

  void DisplayByteLocations(int param);
  void DisplayFileContents(int param);
  void GetBinaryBytes(int row, int col, int n, QByteArray& chstr, int& ierr) const;
  void PrintAscii(int row);
  void PrintRowr(int row, QString& line) const;
  void ShowBinaryNums(int row, int col);
  QByteArray Translate(QByteArray inText, const QByteArray& xlatTable) const;
  QByteArray ASCII_To_EBCDIC_Table() const;
  void DisplayBinaryPage(int param);
  void ReOpenBinaryFile(int param);
  QByteArray EBCDIC_To_ASCII_Table() const;

  // The property bag: {"FileName": path}, without the key when no file is set.
  QVariantMap saveProperties() const;
  void loadProperties(const QVariantMap& bag);

  const FileViewModel& model() const { return model_; }
  // The seven panel boxes, in the order Integer, Unsigned integer, Long integer, Text,
  // Single, Double, 24 bit.
  const std::array<QLineEdit*, 7>& panelBoxes() const { return panel_; }
  QWidget* dataArea() const;
  QWidget* positionBar() const;
  QLineEdit* positionBox() const { return position_box_; }
  QListWidget* formatList() const { return formats_; }

 signals:
  void FilenameChanged(const QString& key);

 private:
  void load(const QString& path);
  void chooseFile();
  void applyMove(MoveResult result);
  void afterSelection();
  QWidget* buildBinaryTab();
  void paintData(QPainter& painter);
  void paintBar(QPainter& painter);
  void paintLocations(QPainter& painter, bool offsets);
  void paintCharacters(QPainter& painter);
  void clickData(QMouseEvent* event);
  void clickBar(QMouseEvent* event);
  int cellWidth() const;
  int rowHeight() const;

  FileViewModel model_;
  QTabWidget* tabs_ = nullptr;
  QLineEdit* name_box_ = nullptr;
  QPlainTextEdit* text_page_ = nullptr;
  PageArea* bar_ = nullptr;
  PageArea* locations_ = nullptr;
  PageArea* offsets_ = nullptr;
  PageArea* data_ = nullptr;
  PageArea* characters_ = nullptr;
  QListWidget* formats_ = nullptr;
  QCheckBox* little_endian_ = nullptr;
  QCheckBox* ibm370_ = nullptr;
  QCheckBox* vulcan_ = nullptr;
  QCheckBox* ebcdic_ = nullptr;
  std::array<QLineEdit*, 7> panel_{};
  QLineEdit* position_box_ = nullptr;
};

}  // namespace qel
