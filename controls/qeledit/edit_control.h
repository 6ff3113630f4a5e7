// The edit control: up to 16 labelled fields (number, text, choice, yes/no, colour)
// that the host adds, shows, validates and reads back; or, in report mode, one long
// text the user can save. The field rules live in EditFieldList; this class only
// builds, places and reads the widgets.
#pragma once

#include "desktop/desktop.h"
#include "qeledit/edit_field_list.h"
#include "qeledit/edit_layout.h"

#include <QString>
#include <QWidget>

#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qel {

class EditControl : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int EditMode READ EditMode WRITE setEditMode)

 public:
  // `EditMode` values: 0 fields, sized to them; 1 report; any other fields at the
  // control's own size.
  static constexpr int kFieldsFitted = 0;
  static constexpr int kReport = 1;

  explicit EditControl(QWidget* parent = nullptr);

  int EditMode() const { return edit_mode_; }
  // Takes effect at the next DisplayEditControls and CheckEditValues.
  void setEditMode(int mode) { edit_mode_ = mode; }

  // The colour chooser opened on `defaultColour` with the control's custom colours;
  // the chosen colour, or -1 when cancelled or when a chooser is already open.
  Q_INVOKABLE int ColourSelect(int defaultColour);
  Q_INVOKABLE void ClearControls();
  // The new field's number (1 to 16), or -1 when 16 are in use.
  Q_INVOKABLE int AddControl(int type, float value, const QString& text, const QString& label,
                             const QString& info, float min, float max, bool allowBlank);
  // Validates every field, then gives field `ind`'s kind, value and text and returns
  // the validation result; false, outputs untouched, for a number outside 1 to the
  // count.
  bool GetControlValue(int ind, int& type, float& value, QString& text);
  // Builds and shows the fields (or the report); false, doing nothing, without fields.
  Q_INVOKABLE bool DisplayEditControls();
  // Takes the shown values back; false with `errmsg` naming the first failing field.
  bool CheckEditValues(QString& errmsg);

  // The control's size in twips, as a host lays its window out from it.
  int widthTwips() const { return twips_width_; }
  int heightTwips() const { return twips_height_; }
  void resizeTwips(int width, int height);
  // Pixels of a rectangle given in twips, at the control's resolution.
  QRect pixels(const TwipsRect& r) const;

  const EditFieldList& fields() const { return fields_; }
  // The widgets of a shown field (row from 1); null when there is none.
  QLabel* fieldLabel(int row) const;
  QWidget* fieldWidget(int row) const;
  QPlainTextEdit* reportBox() const { return report_; }
  QPushButton* saveReportButton() const { return save_report_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct FieldRow {
    QLabel* label = nullptr;
    QWidget* value = nullptr;
    uint32_t colour = 0;  // colour fields
  };
  void remove_rows();
  void add_row(int row);
  void show_report();
  ShownValue shown_by_widget(int row) const;
  void set_box_colour(FieldRow& r, uint32_t colour);
  void choose_box_colour(int row);

  EditFieldList fields_;
  int edit_mode_ = kFieldsFitted;
  kestrine::desktop::CustomColours custom_colours_{};
  bool choosing_colour_ = false;
  std::vector<FieldRow> rows_;
  QPlainTextEdit* report_ = nullptr;
  QPushButton* save_report_ = nullptr;
  double dpi_x_ = 96;
  double dpi_y_ = 96;
  int twips_width_ = edit_layout::kDesignWidth;
  int twips_height_ = edit_layout::kDesignHeight;
};

}  // namespace qel
