#include "mainwin_qt/editor/decay_graph_options_widget.h"

#include "desktop/desktop.h"
#include "display/decay/decay_commands.h"
#include "display/node/node_display_state.h"
#include "display/repeats/repeat_editor_state.h"
#include "util/runtime/program_preferences.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalBlocker>

#include <utility>

namespace orvex::mainwin_qt {

namespace {

using Box = display::DecayOptionBox;
using kestrine::desktop::twips_to_pixels;

QRect twips_rect(int32_t left, int32_t top, int32_t width, int32_t height) {
  const auto screen = kestrine::desktop::current_screen().info();
  return {twips_to_pixels(left, screen.dpi_x), twips_to_pixels(top, screen.dpi_y),
          twips_to_pixels(width, screen.dpi_x), twips_to_pixels(height, screen.dpi_y)};
}

struct OptionFace {
  Box box;
  const char* name;
  const char* caption;
};
// In two columns of four, in the order of the enumeration.
constexpr OptionFace kOptions[8] = {
    {Box::Check_show_all, "Check_show_all", "Show All"},
    {Box::Check_auto_scale, "Check_auto_scale", "Scale "},
    {Box::Check_average, "Check_average", "Average"},
    {Box::Check_display_raw_data, "Check_display_raw_data", "Raw"},
    {Box::Check_display_markers, "Check_display_markers", "Markers"},
    {Box::Check_hide_merge, "Check_hide_merge", "Merged"},
    {Box::Check_inverted, "Check_inverted", "Inverted"},
    {Box::Check_repeats, "Check_repeats", "Repeats"},
};
constexpr int32_t kColumnWidth = 1300, kRowStep = 255, kRowHeight = 240;
constexpr int32_t kButtonTop = 4 * kRowStep + 40, kButtonHeight = 285;

bool option_value(Box box) {
  const util::ProgramPreferences& p = util::program_preferences();
  const display::RepeatEditorState& e = display::repeat_editor_state();
  switch (box) {
    case Box::Check_show_all:
      return p.show_skipped_readings != 0;
    case Box::Check_auto_scale:
      return p.auto_scale_repeat_graph != 0;
    case Box::Check_average:
      return e.Check_average;
    case Box::Check_display_raw_data:
      return p.display_raw_decay != 0;
    case Box::Check_display_markers:
      return p.display_decay_markers != 0;
    case Box::Check_hide_merge:
      return e.Check_hide_merge;
    case Box::Check_inverted:
      return e.Check_inverted;
    case Box::Check_repeats:
      return e.Check_repeats;
  }
  return false;
}

}  // namespace

DecayGraphOptionsWidget::DecayGraphOptionsWidget(QWidget* parent, display::DecayEditSave save)
    : QWidget(parent), save_(std::move(save)) {
  setObjectName(QStringLiteral("decay_graph_options"));
  for (size_t i = 0; i < 8; ++i) {
    const OptionFace& face = kOptions[i];
    auto* b = new QCheckBox(QString::fromLatin1(face.caption), this);
    b->setObjectName(QString::fromLatin1(face.name));
    const auto column = static_cast<int32_t>(i / 4), row = static_cast<int32_t>(i % 4);
    b->setGeometry(
        twips_rect(kColumnWidth * column, kRowStep * row, kColumnWidth - 40, kRowHeight));
    connect(b, &QCheckBox::clicked, this, [this, box = face.box](bool checked) {
      display::decay_option_clicked(box, checked);
      show_state();
    });
    options_[static_cast<size_t>(face.box)] = b;
  }
  constexpr const char* captions[2] = {"Null <=", ">="};
  constexpr int32_t left[2] = {0, 740}, width[2] = {700, 500};
  for (int16_t k = 0; k < 2; ++k) {
    auto* b = new QPushButton(QString::fromLatin1(captions[k]), this);
    b->setObjectName(QStringLiteral("Command_null_decay_data_%1").arg(k));
    b->setGeometry(twips_rect(left[k], kButtonTop, width[k], kButtonHeight));
    b->setToolTip(k == 0 ? QStringLiteral("Null the picked window and every earlier one")
                         : QStringLiteral("Null the picked window and every later one"));
    b->hide();
    connect(b, &QPushButton::clicked, this, [this, k] {
      display::Command_null_decay_data_Click(k, save_);
      show_state();
    });
    null_buttons_[static_cast<size_t>(k)] = b;
  }
  namespace button = display::recalc_button;
  clear_all_ = new QPushButton(
      QString::fromStdString(display::recalc_button_caption(button::ClearAllEdits)), this);
  clear_all_->setObjectName(QStringLiteral("Command_recalc_Mx_%1").arg(button::ClearAllEdits));
  // A row of its own: the null buttons share the first row when a decay is edited.
  clear_all_->setGeometry(
      twips_rect(0, kButtonTop + kButtonHeight + 30, 2 * kColumnWidth - 40, kButtonHeight));
  connect(clear_all_, &QPushButton::clicked, this, [this] {
    display::Command_recalc_Mx_Click(display::recalc_button::ClearAllEdits);
    show_state();
  });
  // The flip of every repeat's decay (Shift+S does the same) and the base-level fit.
  constexpr int32_t kSecondRow = kButtonTop + 2 * (kButtonHeight + 30);
  flip_all_ = new QPushButton(QStringLiteral("Flip all"), this);
  flip_all_->setObjectName(QStringLiteral("Command_recalc_Mx_%1").arg(button::FlipAll));
  flip_all_->setGeometry(twips_rect(0, kSecondRow, 1240, kButtonHeight));
  connect(flip_all_, &QPushButton::clicked, this, [this] {
    display::Command_recalc_Mx_Click(display::recalc_button::FlipAll);
    show_state();
  });
  fit_base_ = new QPushButton(QStringLiteral("Fit Base"), this);
  fit_base_->setObjectName(QStringLiteral("Command_fit_EM"));
  fit_base_->setGeometry(twips_rect(1280, kSecondRow, 1300, kButtonHeight));
  connect(fit_base_, &QPushButton::clicked, this, [this] {
    display::Command_fit_EM_Click();
    show_state();
  });
  resize(twips_rect(0, 0, 2 * kColumnWidth, kSecondRow + kButtonHeight).size());
  show_state();
}

void DecayGraphOptionsWidget::show_state() {
  const display::DisplayControls& c = display::display_controls();
  for (const OptionFace& face : kOptions) {
    QCheckBox* b = option(face.box);
    const QSignalBlocker quiet(b);
    b->setChecked(option_value(face.box));
  }
  option(Box::Check_hide_merge)->setVisible(c.Check_hide_merge_visible);
  option(Box::Check_inverted)->setVisible(c.Check_inverted_visible);
  // Command_save_decay 0 to 3 come first in the list of decay-edit buttons.
  for (size_t k = 0; k < 2; ++k) null_buttons_[k]->setVisible(c.decay_edit_buttons_visible[4 + k]);
}

}  // namespace orvex::mainwin_qt
