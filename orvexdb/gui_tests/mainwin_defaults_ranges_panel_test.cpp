// The colour ranges typed into the Program Defaults dialog reach the pseudosection panels
// of a real line on display: the section takes the range and is drawn again with it, so
// that a range set past one outlier spreads the line's colours.
#include "real_survey_window.h"

#include "display/pseudosection/pseudosection_panel.h"
#include "display_qt/qel_pseudosection_display.h"
#include "mainwin_qt/dialogs/program_defaults_form.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTimer>

namespace orvex::mainwin_qt::testing {
namespace {

class DefaultsRangesReachThePanels : public RealSurveyWindowTest {
 protected:
  void SetUp() override {
    RealSurveyWindowTest::SetUp();
    install_program_defaults_dialog(form_.get());
    show_real_line("iris-prosys/ip_data_normal.bin");
  }
  display::PseudosectionPanel& panel(int index) {
    return form_->findChildren<display_qt::QelPseudosectionDisplay*>().at(index)->panel();
  }
  // Row `row` of the dialog's colour ranges set to min..max, then "Done".
  void set_range_in_dialog(int row, const QString& min, const QString& max) {
    bool answered = false;
    QTimer typist;
    QObject::connect(&typist, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<ProgramDefaultsForm*>(QApplication::activeModalWidget());
      if (!dialog || answered) return;
      answered = true;
      dialog->findChild<QLineEdit*>(QString("Text_min_range_%1").arg(row))->setText(min);
      dialog->findChild<QLineEdit*>(QString("Text_max_range_%1").arg(row))->setText(max);
      dialog->doneButton()->click();
    });
    typist.start(20);
    QTimer::singleShot(10000, [] {
      if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    shell_->programDefaultsAction()->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(answered);
  }
  static int colours_in(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y) & 0xFFFFFF);
    return static_cast<int>(colours.size());
  }
};

TEST_F(DefaultsRangesReachThePanels, TheMxRangeOfTheDialogColoursTheMxSection) {
  display::PseudosectionPanel& mx = panel(1);
  ASSERT_EQ(mx.Combo_colour_section.text(), "Mx");
  const QImage before = mx.picture.image();
  // A range far above the line's chargeabilities: every dot takes the first colour.
  set_range_in_dialog(3, "500", "600");
  int32_t index = -1;
  float lo = 0, hi = 0;
  mx.get_display_index_and_range(index, lo, hi);
  EXPECT_EQ(index, 5);
  EXPECT_EQ(lo, 500);
  EXPECT_EQ(hi, 600);
  const QImage flat = mx.picture.image();
  EXPECT_NE(flat, before) << "the section is drawn again with the new range";
  EXPECT_LT(colours_in(flat), colours_in(before));

  // The range of the line's own values spreads them through the colours again.
  set_range_in_dialog(3, "0", "3");
  mx.get_display_index_and_range(index, lo, hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 3);
  EXPECT_GT(colours_in(mx.picture.image()), colours_in(flat));
}

}  // namespace
}  // namespace orvex::mainwin_qt::testing
