#include "mainwin_qt/dialogs/point_transform_form.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

#include "mainwin_qt/twips.h"

namespace orvex::mainwin_qt {

namespace {

using B = mainwin::TransformBox;

struct BoxPlace {
  B box;
  const char* name;
  const char* caption;
  int row, column;
};

// The boxes of each page by row and column (captions above, or to the left for the
// rotation and elevation rows).
const BoxPlace kPage0[] = {
    {B::x_origin, "Text_xorigin", "Original X origin", 0, 0},
    {B::y_origin, "Text_yorigin", "Original Y origin", 0, 1},
    {B::x_scale, "Text_xscale", "X scale factor", 1, 0},
    {B::y_scale, "Text_yscale", "Y scale factor", 1, 1},
    {B::x_offset, "Text_xoffset", "New X origin", 2, 0},
    {B::y_offset, "Text_yoffset", "New Y origin", 2, 1},
    {B::rotation, "Text_rotang", "Rotate clockwise by", 3, 1},
    {B::elevation_shift_0, "Text_elevation_shift_0", "Elevation Shift", 4, 1},
    {B::elevation_scale_0, "Text_elevation_scale_0", "Elevation Scale", 5, 1},
};
const BoxPlace kPage1[] = {
    {B::original_x1, "Text_original_x1", "Original X1", 0, 0},
    {B::original_y1, "Text_original_y1", "Original Y1", 0, 1},
    {B::new_x1, "Text_new_x1", "New X1", 1, 0},
    {B::new_y1, "Text_new_y1", "New Y1", 1, 1},
    {B::original_x2, "Text_original_x2", "Original X2", 2, 0},
    {B::original_y2, "Text_original_y2", "Original Y2", 2, 1},
    {B::new_x2, "Text_new_x2", "New X2", 3, 0},
    {B::new_y2, "Text_new_y2", "New Y2", 3, 1},
    {B::elevation_shift_1, "Text_elevation_shift_1", "Elevation Shift", 4, 1},
    {B::elevation_scale_1, "Text_elevation_scale_1", "Elevation Scale", 5, 1},
};

bool is_elevation(B b) {
  return b == B::elevation_shift_0 || b == B::elevation_shift_1 || b == B::elevation_scale_0 ||
         b == B::elevation_scale_1;
}

}  // namespace

PointTransformForm::PointTransformForm(QWidget* parent) : QDialog(parent) {
  setObjectName("Form_define_point_transform");
  setWindowTitle("Define Coordinate Transform");
  QFont font("Arial", 8);
  font.setBold(true);
  setFont(font);

  auto* layout = new QVBoxLayout(this);
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("Tab_transform_type");
  layout->addWidget(tabs_);
  const auto make_page = [this](const char* title, const auto& places) {
    auto* page = new QWidget(tabs_);
    auto* grid = new QGridLayout(page);
    for (const BoxPlace& p : places) {
      auto* edit = new QLineEdit(page);
      edit->setObjectName(p.name);
      boxes_[static_cast<size_t>(p.box)] = edit;
      auto* caption = new QLabel(p.caption, page);
      // A lone box of the lower rows has its caption to its left, where a box of the
      // first column would otherwise stand.
      const bool first_column_taken = std::any_of(
          std::begin(places), std::end(places),
          [&](const BoxPlace& other) { return other.row == p.row && other.column == 0; });
      const bool left_caption = p.row >= 3 && p.column == 1 && !first_column_taken;
      if (left_caption) {
        grid->addWidget(caption, p.row * 2 + 1, 0);
      } else {
        grid->addWidget(caption, p.row * 2, p.column);
      }
      grid->addWidget(edit, p.row * 2 + 1, p.column);
      if (p.box == B::elevation_shift_0 || p.box == B::elevation_shift_1)
        edit->setToolTip("Value to add to data read from file");
      else if (is_elevation(p.box))
        edit->setToolTip(
            "Multiplier applied to elevation value ( Formula used is Znew = "
            "(Zold+Zshift)*Zscale )");
    }
    tabs_->addTab(page, title);
  };
  make_page("Origin, Scale and Azimuth", kPage0);
  make_page("Two Point", kPage1);

  auto* commands = new QGridLayout;
  const auto button = [this](const char* name, const char* caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
  };
  reset_ = button("Command_reset", "Reset Transformation");
  load_ = button("Command_load_transform_file", "Load Transformation From File");
  invert_ = button("Command_invert_transform", "Invert Transform");
  save_ = button("Command_save_transform_file", "Save Transformation To File");
  cancel_ = button("Command_cancel", "Cancel");
  done_ = button("Command_done", "Done");
  commands->addWidget(reset_, 0, 0);
  commands->addWidget(load_, 0, 1);
  commands->addWidget(invert_, 1, 0);
  commands->addWidget(save_, 1, 1);
  auto* closing = new QHBoxLayout;
  closing->addStretch(1);
  closing->addWidget(cancel_);
  closing->addWidget(done_);
  layout->addLayout(commands);
  layout->addLayout(closing);

  if (const auto size = dialog_.opening_size()) resize(pixels_of(*size));
  fromDialog();

  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
    if (filling_) return;
    toDialog();
    dialog_.select_page(index);
    fromDialog();
  });
  connect(reset_, &QPushButton::clicked, this,
          [this] { run(&mainwin::PointTransformDialog::reset); });
  connect(invert_, &QPushButton::clicked, this,
          [this] { run(&mainwin::PointTransformDialog::invert); });
  connect(load_, &QPushButton::clicked, this,
          [this] { run(&mainwin::PointTransformDialog::load_file); });
  connect(save_, &QPushButton::clicked, this,
          [this] { run(&mainwin::PointTransformDialog::save_file); });
  connect(cancel_, &QPushButton::clicked, this, [this] {
    dialog_.cancel();
    reject();
  });
  connect(done_, &QPushButton::clicked, this, [this] {
    toDialog();
    const bool closes = dialog_.done();
    fromDialog();
    if (closes) accept();
  });
}

void PointTransformForm::toDialog() {
  for (int i = 0; i < mainwin::transform_box_count; ++i)
    dialog_.box(static_cast<B>(i)) = boxes_[static_cast<size_t>(i)]->text().toStdString();
}

void PointTransformForm::fromDialog() {
  filling_ = true;
  tabs_->setCurrentIndex(dialog_.selected_page());
  for (int i = 0; i < mainwin::transform_box_count; ++i)
    boxes_[static_cast<size_t>(i)]->setText(QString::fromStdString(dialog_.box(static_cast<B>(i))));
  filling_ = false;
}

void PointTransformForm::run(void (mainwin::PointTransformDialog::*command)()) {
  toDialog();
  (dialog_.*command)();
  fromDialog();
}

void PointTransformForm::done(int result) {
  // However the window closes (Done, Cancel or its close box) its size is kept.
  dialog_.close(twips_of(size()));
  QDialog::done(result);
}

}  // namespace orvex::mainwin_qt
