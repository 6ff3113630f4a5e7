#include "qeledit/edit_control.h"

#include "base/scoped_flag.h"
#include "qcolour/bgr_colour.h"
#include "qeledit/report_file.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace qel {

namespace {

QFont bold_font() {
  QFont f = QApplication::font();
  f.setBold(true);
  return f;
}

// The report as the host gave it and takes it back: CR LF line ends.
QString with_crlf(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text.replace(u'\n', QStringLiteral("\r\n"));
}

}  // namespace

EditControl::EditControl(QWidget* parent) : QWidget(parent) {
  const auto screen = kestrine::desktop::current_screen().info();
  dpi_x_ = screen.dpi_x;
  dpi_y_ = screen.dpi_y;
  report_ = new QPlainTextEdit(this);
  report_->setFont(bold_font());
  report_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  report_->setGeometry(pixels(report_text_rect(twips_width_, twips_height_)));
  report_->hide();
  save_report_ = new QPushButton(QStringLiteral("Save Report"), this);
  save_report_->setGeometry(pixels(save_button_rect(twips_width_, twips_height_)));
  save_report_->hide();
  connect(save_report_, &QPushButton::clicked, this,
          [this] { save_report(report_->toPlainText()); });
  resizeTwips(twips_width_, twips_height_);
}

QRect EditControl::pixels(const TwipsRect& r) const {
  using kestrine::desktop::twips_to_pixels;
  return QRect(twips_to_pixels(r.left, dpi_x_), twips_to_pixels(r.top, dpi_y_),
               twips_to_pixels(r.width, dpi_x_), twips_to_pixels(r.height, dpi_y_));
}

void EditControl::resizeTwips(int width, int height) {
  twips_width_ = width;
  twips_height_ = height;
  resize(kestrine::desktop::twips_to_pixels(width, dpi_x_),
         kestrine::desktop::twips_to_pixels(height, dpi_y_));
}

void EditControl::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A host that sizes the control in pixels: the twips follow unless they already
  // give this size.
  using kestrine::desktop::pixels_to_twips;
  using kestrine::desktop::twips_to_pixels;
  if (twips_to_pixels(twips_width_, dpi_x_) != width())
    twips_width_ = static_cast<int>(std::lround(pixels_to_twips(width(), dpi_x_)));
  if (twips_to_pixels(twips_height_, dpi_y_) != height())
    twips_height_ = static_cast<int>(std::lround(pixels_to_twips(height(), dpi_y_)));
}

int EditControl::ColourSelect(int defaultColour) {
  // A second chooser on top of an open one is refused as a cancel, so that the click
  // that asked for it leaves its box as it is.
  if (choosing_colour_) return -1;
  const kestrine::base::ScopedFlag choosing(choosing_colour_);
  if (std::all_of(custom_colours_.begin(), custom_colours_.end(),
                  [](uint32_t c) { return c == 0; }))
    custom_colours_.fill(kLargestColour);
  const uint32_t start =
      defaultColour >= 0 && static_cast<uint32_t>(defaultColour) <= kLargestColour
          ? static_cast<uint32_t>(defaultColour)
          : 0;
  const auto chosen = kestrine::desktop::current_colour_chooser().choose(start, custom_colours_);
  if (!chosen) return -1;
  return static_cast<int>(*chosen & kLargestColour);
}

void EditControl::ClearControls() { fields_.clear(); }

int EditControl::AddControl(int type, float value, const QString& text, const QString& label,
                            const QString& info, float min, float max, bool allowBlank) {
  return fields_.add(type, value, text, label, info, min, max, allowBlank);
}

bool EditControl::GetControlValue(int ind, int& type, float& value, QString& text) {
  if (ind < 1 || ind > fields_.count()) return false;
  QString errmsg;
  const bool valid = CheckEditValues(errmsg);
  const EditField& f = fields_.entry(ind);
  type = f.field_type;
  value = f.field_value;
  text = f.field_text;
  return valid;
}

bool EditControl::DisplayEditControls() {
  if (fields_.count() == 0) return false;
  // A list shown again replaces the widgets of the one before.
  remove_rows();
  if (edit_mode_ == kReport) {
    show_report();
    return true;
  }
  report_->hide();
  save_report_->hide();
  for (int k = 1; k <= fields_.count(); ++k) add_row(k);
  if (edit_mode_ == kFieldsFitted) resizeTwips(twips_width_, fitted_height(fields_.count()));
  return true;
}

bool EditControl::CheckEditValues(QString& errmsg) {
  if (edit_mode_ == kReport) {
    errmsg.clear();
    fields_.take_back_report(with_crlf(report_->toPlainText()));
    return true;
  }
  std::vector<ShownValue> shown;
  for (int k = 1; k <= std::min<int>(fields_.count(), static_cast<int>(rows_.size())); ++k)
    shown.push_back(shown_by_widget(k));
  return fields_.take_back(shown, errmsg);
}

QLabel* EditControl::fieldLabel(int row) const {
  return row >= 1 && row <= static_cast<int>(rows_.size()) ? rows_[row - 1].label : nullptr;
}

QWidget* EditControl::fieldWidget(int row) const {
  return row >= 1 && row <= static_cast<int>(rows_.size()) ? rows_[row - 1].value : nullptr;
}

void EditControl::remove_rows() {
  for (auto& r : rows_) {
    delete r.label;
    delete r.value;
  }
  rows_.clear();
}

void EditControl::add_row(int row) {
  const ShownValue shown = fields_.prepare_display(row);
  const EditField& f = fields_.entry(row);
  const FieldKind kind = field_kind(f.field_type);
  FieldRow r;
  r.label = new QLabel(f.field_label, this);
  r.label->setFont(bold_font());
  r.label->setToolTip(f.field_info);
  r.label->setGeometry(pixels(label_rect(row)));
  switch (kind) {
    case kChoiceField: {
      auto* combo = new QComboBox(this);
      combo->setEditable(true);
      combo->setInsertPolicy(QComboBox::NoInsert);
      combo->addItems(f.choice_items);
      combo->setCurrentIndex(shown.list_index);
      if (shown.list_index < 0) combo->clearEditText();
      r.value = combo;
      break;
    }
    case kYesNoField: {
      auto* check = new QCheckBox(this);
      check->setChecked(shown.checked);
      r.value = check;
      break;
    }
    case kColourField: {
      auto* box = new QLineEdit(this);
      box->setReadOnly(true);
      box->installEventFilter(this);
      r.value = box;
      set_box_colour(r, shown.colour);
      break;
    }
    case kTextField:
    case kNumberField:
      r.value = new QLineEdit(shown.text, this);
      break;
  }
  r.value->setGeometry(pixels(value_rect(kind, row)));
  r.label->show();
  r.value->show();
  rows_.push_back(r);
}

void EditControl::show_report() {
  report_->setGeometry(pixels(report_text_rect(twips_width_, twips_height_)));
  QString text = fields_.entry(1).field_text;
  report_->setPlainText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  report_->show();
  save_report_->setGeometry(pixels(save_button_rect(twips_width_, twips_height_)));
  save_report_->show();
}

ShownValue EditControl::shown_by_widget(int row) const {
  const FieldRow& r = rows_[static_cast<std::size_t>(row - 1)];
  ShownValue shown;
  switch (field_kind(fields_.entry(row).field_type)) {
    case kChoiceField: {
      const auto* combo = static_cast<const QComboBox*>(r.value);
      shown.text = combo->currentText();
      const int index = combo->currentIndex();
      // Text typed over the selected item is the user's own, not the item.
      shown.list_index = index >= 0 && combo->itemText(index) == shown.text ? index : -1;
      break;
    }
    case kYesNoField:
      shown.checked = static_cast<const QCheckBox*>(r.value)->isChecked();
      break;
    case kColourField:
      shown.colour = r.colour;
      break;
    case kTextField:
    case kNumberField:
      shown.text = static_cast<const QLineEdit*>(r.value)->text();
      break;
  }
  return shown;
}

void EditControl::set_box_colour(FieldRow& r, uint32_t colour) {
  r.colour = colour;
  QPalette palette = r.value->palette();
  palette.setColor(QPalette::Base, kestrine::qcolour::from_bgr(colour));
  r.value->setPalette(palette);
}

void EditControl::choose_box_colour(int row) {
  const int chosen = ColourSelect(static_cast<int>(rows_[static_cast<std::size_t>(row)].colour));
  // The rows may have been rebuilt while the chooser was open.
  if (chosen >= 0 && row < static_cast<int>(rows_.size()))
    set_box_colour(rows_[static_cast<std::size_t>(row)], static_cast<uint32_t>(chosen));
}

bool EditControl::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      if (rows_[i].value == watched) {
        choose_box_colour(static_cast<int>(i));
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace qel
