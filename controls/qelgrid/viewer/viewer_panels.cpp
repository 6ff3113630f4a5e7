#include "qelgrid/viewer/viewer_panels.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace qelgrid::viewer {

namespace {

QLineEdit* text_box(QWidget* parent, const char* name, const char* text, const char* tip) {
  auto* box = new QLineEdit(QString::fromLatin1(text), parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setToolTip(QString::fromLatin1(tip));
  return box;
}

QLabel* label(QWidget* parent, const char* name, const char* caption) {
  auto* l = new QLabel(QString::fromLatin1(caption), parent);
  l->setObjectName(QString::fromLatin1(name));
  return l;
}

}  // namespace

void build_histogram_panel(HistogramPanel& p, QFrame* frame) {
  p.Frame_histo_left = new QFrame(frame);
  p.Frame_histo_left->setObjectName(QStringLiteral("Frame_histo_left"));
  auto* row = new QHBoxLayout(p.Frame_histo_left);
  row->setContentsMargins(0, 0, 0, 0);
  p.Text_grid_minimum = text_box(
      p.Frame_histo_left, "Text_grid_minimum", "",
      "The smallest grid data value to include when calculating the data distribution");
  p.Text_grid_maximum = text_box(
      p.Frame_histo_left, "Text_grid_maximum", "",
      "The largest grid data value to include when calculating the data distribution");
  p.Text_num_bins = text_box(
      p.Frame_histo_left, "Text_num_bins", "256",
      "Enter the number of bins to use for displaying the histogram (between 32 and 4096)");
  row->addWidget(label(p.Frame_histo_left, "Label_histogram_0", "Min"));
  row->addWidget(p.Text_grid_minimum);
  row->addWidget(label(p.Frame_histo_left, "Label_histogram_1", "Max"));
  row->addWidget(p.Text_grid_maximum);
  row->addWidget(label(p.Frame_histo_left, "Label_histogram_3", "Bins"));
  row->addWidget(p.Text_num_bins);
  p.Frame_histo_left->resize(p.Frame_histo_left->sizeHint());
}

}  // namespace qelgrid::viewer
