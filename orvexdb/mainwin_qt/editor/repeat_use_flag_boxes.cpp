#include "mainwin_qt/editor/repeat_use_flag_boxes.h"

#include "desktop/desktop.h"
#include "display/display_controls.h"
#include "display/node/node_display_state.h"
#include "display/repeats/repeat_editor_state.h"
#include "display/repeats/repeat_points.h"
#include "display/repeats/repeat_use_flags.h"
#include "qcolour/bgr_colour.h"

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace orvex::mainwin_qt {

namespace {

using kestrine::desktop::twips_to_pixels;

// Layout of the strip in twips: one column a repeat, one row a flag, the scroll bar
// beneath.
// A caption column names the flag of each row; a column is wide enough for a repeat's
// number beside its box.
constexpr int32_t kCaptionWidth = 500;
constexpr int32_t kColumnStep = 520, kColumnWidth = 510, kRowStep = 250, kRowHeight = 240;
constexpr int32_t kScrollTop = 4 * kRowStep + 20, kScrollHeight = 200;
constexpr const char* kRowCaptions[4] = {"Use", "Res", "IP", "Mask"};

constexpr const char* kRowNames[4] = {"Check_repeat_data", "Check_repeat_res", "Check_repeat_IP",
                                      "Check_repeat_mask"};
constexpr const char* kRowTips[4] = {"Use the repeat", "Use the repeat for resistivity",
                                     "Use the repeat for IP", "Mask the repeat"};
void (*const kRowClicks[4])(int32_t) = {
    display::Check_repeat_data_Click, display::Check_repeat_res_Click,
    display::Check_repeat_IP_Click, display::Check_repeat_mask_Click};

QRect twips_rect(int32_t left, int32_t top, int32_t width, int32_t height) {
  const auto screen = kestrine::desktop::current_screen().info();
  return {twips_to_pixels(left, screen.dpi_x), twips_to_pixels(top, screen.dpi_y),
          twips_to_pixels(width, screen.dpi_x), twips_to_pixels(height, screen.dpi_y)};
}

Qt::CheckState check_state(int32_t value) {
  return value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
}

// Sets a box as the program does: its Click handler does not run.
void show_value(QCheckBox* box, int32_t value) {
  const QSignalBlocker quiet(box);
  box->setCheckState(check_state(value));
}

// Check_repeat_data also reports a press of any button to the delete of a repeat.
class DataBox final : public QCheckBox {
 public:
  DataBox(int index, QWidget* parent) : QCheckBox(parent), index_(index) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    const int32_t button = event->button() == Qt::RightButton    ? 2
                           : event->button() == Qt::MiddleButton ? 4
                           : event->button() == Qt::LeftButton   ? 1
                                                                 : 0;
    const Qt::KeyboardModifiers m = event->modifiers();
    const int32_t shift = (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
                          (m & Qt::AltModifier ? 4 : 0);
    const QPointF p = event->position();
    QCheckBox::mousePressEvent(event);
    display::Check_repeat_data_MouseDown(index_, button, shift, static_cast<float>(p.x()),
                                         static_cast<float>(p.y()));
    // The delete redraws the strip; the box shows the state afterwards.
    if (auto* strip = dynamic_cast<RepeatStripWidget*>(parentWidget())) strip->show_state();
  }

 private:
  int index_;
};

}  // namespace

RepeatStripWidget::RepeatStripWidget(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("repeat_strip"));
  for (int row = 0; row < 4; ++row) {
    auto* caption = new QLabel(QString::fromLatin1(kRowCaptions[row]), this);
    caption->setGeometry(twips_rect(0, kRowStep * row, kCaptionWidth - 20, kRowHeight));
  }
  for (int row = 0; row < 4; ++row)
    for (int i = 0; i < 6; ++i) {
      QCheckBox* b = row == Data ? new DataBox(i, this) : new QCheckBox(this);
      b->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(kRowNames[row])).arg(i));
      b->setToolTip(QString::fromLatin1(kRowTips[row]));
      b->setGeometry(
          twips_rect(kCaptionWidth + kColumnStep * i, kRowStep * row, kColumnWidth, kRowHeight));
      b->hide();
      connect(b, &QCheckBox::clicked, this, [this, row, i] { clicked(static_cast<Row>(row), i); });
      boxes_[static_cast<size_t>(row)][static_cast<size_t>(i)] = b;
    }
  scroll_ = new QScrollBar(Qt::Horizontal, this);
  scroll_->setObjectName(QStringLiteral("HScroll_repeat"));
  scroll_->setGeometry(twips_rect(kCaptionWidth, kScrollTop, 6 * kColumnStep - 10, kScrollHeight));
  scroll_->setRange(0, 0);
  scroll_->hide();
  connect(scroll_, &QScrollBar::valueChanged, this, [this](int value) {
    display::HScroll_repeat_Change(value);
    show_state();
  });
  resize(twips_rect(0, 0, kCaptionWidth + 6 * kColumnStep, kScrollTop + kScrollHeight).size());
}

void RepeatStripWidget::clicked(Row row, int index) {
  kRowClicks[row](index);
  show_state();
}

void RepeatStripWidget::show_state() {
  const display::RepeatEditorState& e = display::repeat_editor_state();
  for (size_t i = 0; i < 6; ++i) {
    const display::StripColumn& c = e.strip[i];
    const std::array<int32_t, 4> values{c.data, c.res, c.ip, c.mask};
    for (size_t row = 0; row < 4; ++row) {
      QCheckBox* b = boxes_[row][i];
      b->setVisible(c.visible);
      show_value(b, values[row]);
    }
    QCheckBox* caption_box = boxes_[Data][i];
    caption_box->setText(QString::fromStdString(c.caption));
    // Colours are red + 256 green + 65536 blue.
    QPalette palette = caption_box->palette();
    palette.setColor(QPalette::WindowText,
                     kestrine::qcolour::from_bgr(static_cast<uint32_t>(c.colour)));
    caption_box->setPalette(palette);
  }
  const display::ScrollBarState& bar = e.HScroll_repeat;
  const QSignalBlocker quiet(scroll_);
  scroll_->setRange(0, std::max(bar.max, 0));
  scroll_->setValue(bar.value);
  scroll_->setEnabled(bar.enabled);
  scroll_->setVisible(bar.visible);
}

RepeatUseBoxes::RepeatUseBoxes(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("repeat_use_boxes"));
  constexpr const char* captions[3] = {"Use Data", "Use Resistivity", "Use IP"};
  // One above the other, so that they fit the column of the repeat buttons.
  constexpr int32_t kWidth = 1780, kStep = 270;
  for (int i = 0; i < 3; ++i) {
    auto* b = new QCheckBox(QString::fromLatin1(captions[i]), this);
    b->setObjectName(QStringLiteral("Check_repeat_use_%1").arg(i));
    b->setGeometry(twips_rect(0, kStep * i, kWidth, 255));
    connect(b, &QCheckBox::clicked, this, [this, i](bool checked) {
      // The handler reads the box's new value from the editor's controls.
      display::display_controls().repeat.Check_repeat_use[static_cast<size_t>(i)] = checked;
      display::Check_repeat_use_Click(i);
      show_state();
    });
    boxes_[static_cast<size_t>(i)] = b;
  }
  resize(twips_rect(0, 0, kWidth, 2 * kStep + 255).size());
}

void RepeatUseBoxes::show_state() {
  const auto& values = display::display_controls().repeat.Check_repeat_use;
  for (size_t i = 0; i < 3; ++i) show_value(boxes_[i], values[i] ? 1 : 0);
}

}  // namespace orvex::mainwin_qt
