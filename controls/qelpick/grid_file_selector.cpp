#include "qelpick/grid_file_selector.h"

#include "errors/error_report.h"

#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QToolButton>
#include <QUrl>

#include <cmath>
#include <exception>

namespace qel {

namespace {

// Runs one action of the selector; an error it raises is shown after the action's
// lead-in, and the action ends there.
template <typename Action>
void reporting_errors(const char* lead, Action&& action) {
  try {
    action();
  } catch (const std::exception& e) {
    kestrine::errors::show_error(lead, kestrine::errors::error_info(e));
  }
}

}  // namespace

GridFileSelector::GridFileSelector(QWidget* parent) : QWidget(parent) {
  const auto screen = kestrine::desktop::current_screen().info();
  dpi_x_ = screen.dpi_x;
  dpi_y_ = screen.dpi_y;
  QFont bold = QApplication::font();
  bold.setBold(true);
  setFont(bold);

  frame_ = new QFrame(this);
  label_ = new QLabel(QStringLiteral("Grid File"), frame_);
  file_box_ = new QLineEdit(frame_);
  file_box_->setReadOnly(true);
  file_box_->setAcceptDrops(true);
  file_box_->installEventFilter(this);
  select_ = new QToolButton(frame_);
  select_->setText(QStringLiteral("..."));
  tie_ = new QCheckBox(frame_);
  tie_->setChecked(true);
  tie_->setToolTip(QStringLiteral(
      "Turn this checkbox on to tie this grid display to changes in the master grid"));
  clear_ = new QPushButton(QStringLiteral("Clear"), frame_);

  connect(select_, &QToolButton::clicked, this, [this] { select_file(); });
  connect(clear_, &QPushButton::clicked, this, [this] { clear_file(); });
  connect(tie_, &QCheckBox::toggled, this, [this](bool checked) { tie_box_toggled(checked); });

  resize(kestrine::desktop::twips_to_pixels(GridFileSelection::kDesignWidth, dpi_x_),
         kestrine::desktop::twips_to_pixels(GridFileSelection::kDesignHeight, dpi_y_));
  apply_layout();
}

QRect GridFileSelector::pixels(const TwipsRect& r) const {
  using kestrine::desktop::twips_to_pixels;
  return QRect(twips_to_pixels(r.left, dpi_x_), twips_to_pixels(r.top, dpi_y_),
               twips_to_pixels(r.width, dpi_x_), twips_to_pixels(r.height, dpi_y_));
}

void GridFileSelector::apply_layout() {
  frame_->setGeometry(pixels(layout_.frame));
  label_->setGeometry(pixels(layout_.label));
  file_box_->setGeometry(pixels(layout_.file_box));
  select_->setGeometry(pixels(layout_.select_button));
  tie_->setGeometry(pixels(layout_.tie_box));
  clear_->setGeometry(pixels(layout_.clear_button));
}

void GridFileSelector::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  using kestrine::desktop::pixels_to_twips;
  const auto width = static_cast<int>(std::lround(pixels_to_twips(event->size().width(), dpi_x_)));
  const auto height =
      static_cast<int>(std::lround(pixels_to_twips(event->size().height(), dpi_y_)));
  if (const auto layout = resized_layout(layout_, width, height)) {
    layout_ = *layout;
    apply_layout();
  }
}

void GridFileSelector::show_file() {
  file_box_->setText(QString::fromStdString(selection_.shown_name()));
}

void GridFileSelector::setGridFileName(const QString& path) {
  reporting_errors("An error occured while setting the grid file name: ", [&] {
    selection_.set_file_name(path.toStdString());
    show_file();
  });
}

bool GridFileSelector::TieToMasterGrid() const { return tie_->isChecked(); }

void GridFileSelector::setTieToMasterGrid(bool on) {
  tie_->setChecked(on);
  selection_.set_tie_to_master(on);
}

bool GridFileSelector::ShowTieToMasterGrid() const { return !tie_->isHidden(); }

void GridFileSelector::setShowTieToMasterGrid(bool on) {
  tie_->setHidden(!on);
  selection_.set_show_tie_option(on);
}

void GridFileSelector::readProperties(const QVariantMap& bag) {
  selection_.read_properties(bag);
  // What was saved is what is shown; loading is no change of the user's.
  const QSignalBlocker quiet(tie_);
  tie_->setChecked(selection_.tie_to_master());
  tie_->setHidden(!selection_.show_tie_option());
}

void GridFileSelector::tie_box_toggled(bool checked) {
  if (const auto changed = selection_.tie_box_changed(!tie_->isHidden(), checked))
    emit TieToMasterGridChanged(*changed);
}

void GridFileSelector::select_file() {
  reporting_errors("An error occured while selecting the grid file: ", [&] {
    if (const auto chosen = selection_.choose()) {
      emit GridFileChanged(QString::fromStdString(*chosen));
      show_file();
    }
  });
}

void GridFileSelector::clear_file() {
  reporting_errors("An error occured while clearing the grid file: ", [&] {
    selection_.clear();
    file_box_->clear();
    emit GridFileChanged(QString());
  });
}

void GridFileSelector::drop_files(const QMimeData& mime) {
  reporting_errors("An error occurred while selecting the grid file: ", [&] {
    std::vector<std::string> paths;
    for (const QUrl& url : mime.urls())
      if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
    if (const auto taken = selection_.drop(paths)) {
      emit GridFileChanged(QString::fromStdString(*taken));
      show_file();
    }
  });
}

bool GridFileSelector::eventFilter(QObject* watched, QEvent* event) {
  if (watched != file_box_) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonDblClick:
      select_file();
      return true;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      // Only a list of files is taken; text dragged from elsewhere is not.
      if (drag->mimeData() && drag->mimeData()->hasUrls())
        drag->acceptProposedAction();
      else
        drag->ignore();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      if (drop->mimeData() && drop->mimeData()->hasUrls()) {
        drop->acceptProposedAction();
        drop_files(*drop->mimeData());
      }
      return true;
    }
    default:
      return QWidget::eventFilter(watched, event);
  }
}

}  // namespace qel
