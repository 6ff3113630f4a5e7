// The transform dialog, the projection panel, the flip/scale dialog, the time-channel
// dialog and the electrode-coordinate dialog, driven offscreen through their widgets.
#include "../tests/support/settings_test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "geometry/geometry_state.h"
#include "import/import_state.h"
#include "mainwin_qt/dialogs/electrode_coordinate_form.h"
#include "mainwin_qt/dialogs/flip_scale_form.h"
#include "mainwin_qt/dialogs/point_transform_form.h"
#include "qelprojection/projection_panel_widget.h"
#include "mainwin_qt/dialogs/time_channel_form.h"
#include "mainwin_qt/twips.h"
#include "processing/window_sets/default_window_sets.h"
#include "processing/processing_state.h"
#include "processing/window_sets/window_rows.h"
#include "settings/settings_store.h"
#include "view/view_state.h"
#include "util/runtime/program_folders.h"

#include <filesystem>

namespace orvex::mainwin_qt {
namespace {

using B = mainwin::TransformBox;
using kestrine::prompt::Answer;

class GeometryProcessingForms : public util::testing::SettingsTest {};

TEST_F(GeometryProcessingForms, TransformFormSizePagesAndClosing) {
  int32_t status = 0;
  kestrine::settings::SaveSetting(0, "Vantorel", "Qel2024", "DefinePointTransformFormSize",
                                  "9000;9000", status);
  geometry::PointTransform t;
  t.origin_x = 10;
  t.origin_y = 20;
  t.new_origin_x = 50;
  t.new_origin_y = 60;
  t.rotation = 30;
  geometry::geometry_state().dialog_transform = t;
  {
    PointTransformForm form;
    EXPECT_EQ(form.size(), pixels_of({9000, 9000}));
    EXPECT_EQ(form.windowTitle(), "Define Coordinate Transform");
    form.show();
    form.tabs()->setCurrentIndex(1);
    EXPECT_EQ(form.box(B::new_x2)->text(), "136.6025");
    // Original points 0.05 apart: refused, and the two-point page stays.
    form.box(B::original_x2)->setText("10.05");
    form.box(B::original_y2)->setText("20");
    form.tabs()->setCurrentIndex(0);
    EXPECT_EQ(form.tabs()->currentIndex(), 1);
    EXPECT_EQ(prompt_->texts().back(), "First and second original points must be distinct");
    EXPECT_FALSE(view::view_state().control_event_guard);
    form.resize(pixels_of({7500, 8100}));
    form.close();  // the close box counts as a cancel
  }
  EXPECT_EQ(geometry::geometry_state().transform_dialog_cancelled, -1);
  // The dialog initialises the record it was handed, and changes nothing else in it.
  geometry::initialise_point_transform(t);
  EXPECT_EQ(geometry::geometry_state().dialog_transform, t);
  EXPECT_EQ(
      kestrine::settings::GetSetting(0, "Vantorel", "Qel2024", "DefinePointTransformFormSize", ""),
      "7500;8100");
  // The page last used is the page the next showing opens on.
  PointTransformForm again;
  EXPECT_EQ(again.tabs()->currentIndex(), 1);
  again.tabs()->setCurrentIndex(0);
  again.resetButton()->click();
  again.doneButton()->click();
  EXPECT_EQ(geometry::geometry_state().transform_dialog_cancelled, 0);
  EXPECT_EQ(geometry::geometry_state().dialog_transform.second_x, 100);
}

TEST_F(GeometryProcessingForms, ProjectionPanelShowsTheExchangedRecord) {
  int calls = 0;
  auto& exchange = geometry::geometry_state().exchange_coordinate_system;
  qel::projection::ProjectionPanelWidget panel(
      exchange, nullptr,
      [&](int32_t*, const int32_t*, const int32_t*, const double*, const double*, const double*,
          const double*, const double*, const double*, const double*, const double*,
          double* constants) {
        ++calls;
        constants[0] = 1;
      });
  panel.show();
  EXPECT_EQ(panel.projectionList()->currentText(), "Local Grid");
  EXPECT_FALSE(panel.parameterFrame()->isVisible());
  EXPECT_FALSE(panel.projectionList()->isEnabled());

  util::clear_Qel_projection(exchange);
  exchange.projection = 2;
  exchange.ellipsoid = 20;
  exchange.hemisphere = 1;
  exchange.name = "MGA zone 54|SUTM54";
  exchange.scale_factor.value = 0.99957;
  panel.setProperty("QelCoordinateSystem", 1);
  EXPECT_EQ(panel.projectionList()->currentText(), "Universal Transverse Mercator");
  EXPECT_EQ(panel.ellipsoidList()->currentText(), "WGS84");
  EXPECT_EQ(panel.ellipsoidList()->currentData().toInt(), 20);
  EXPECT_EQ(panel.hemisphereList()->currentText(), "Northern");
  EXPECT_TRUE(panel.parameterFrame()->isVisible());
  EXPECT_EQ(panel.ermapperName()->text(), "SUTM54");
  EXPECT_EQ(panel.scaleFactor()->text(), "0.9996");
  EXPECT_EQ(panel.property("QelCoordinateSystem").toInt(), 0);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(exchange.name, "MGA zone 54");
  EXPECT_EQ(exchange.valid, -1);
}

TEST_F(GeometryProcessingForms, FlipScaleFormAcceptsOnlyUsableValues) {
  processing::processing_state().decay_scale = 3;
  util::util_state().dialog_cancelled = 0;
  {
    FlipScaleForm form;
    form.show();
    EXPECT_EQ(form.scaleBox()->currentText(), "-1");
    form.scaleBox()->setEditText("abc");
    form.proceedButton()->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"The specified value is not valid"});
    form.close();  // the close box
  }
  EXPECT_EQ(util::util_state().dialog_cancelled, -1);
  EXPECT_EQ(processing::processing_state().decay_scale, 3);

  FlipScaleForm form;
  form.show();
  form.scaleBox()->setEditText("2.5");
  form.proceedButton()->click();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(util::util_state().dialog_cancelled, 0);
  EXPECT_EQ(processing::processing_state().decay_scale, 2.5f);
}

TEST_F(GeometryProcessingForms, ElectrodeCoordinateFormStepsAndStores) {
  using Dialog = mainwin::ElectrodeCoordinateDialog;
  auto& s = import::import_state();
  s.import_survey_type = 5;
  s.import_tx_dipole.ElectrodeA.Station = s.import_tx_dipole.ElectrodeB.Station = 100;
  s.import_rx_dipole.ElectrodeA.Station = s.import_rx_dipole.ElectrodeB.Station = 200;
  {
    ElectrodeCoordinateForm form;
    form.show();
    EXPECT_FALSE(form.positionBox(Dialog::C2)->isVisible());
    EXPECT_FALSE(form.incrementButton(8)->isVisible());
    EXPECT_TRUE(form.incrementButton(12)->isVisible());
    form.incrementBox()->setText("5");
    form.incrementButton(12)->click();
    EXPECT_EQ(form.positionBox(Dialog::C1)->text(), "105.0");
    EXPECT_EQ(form.positionBox(Dialog::P2)->text(), "205.0");
    form.close();  // the close box takes nothing over
  }
  EXPECT_EQ(util::util_state().dialog_cancelled, -1);
  EXPECT_EQ(s.import_tx_dipole.ElectrodeA.Station, 100);

  ElectrodeCoordinateForm form;
  form.show();
  EXPECT_EQ(form.incrementBox()->text(), "5.0");
  form.positionBox(Dialog::C1)->setText("abc");
  form.applyButton()->click();
  EXPECT_EQ(prompt_->texts().back(), "The C1 value is invalid");
  form.positionBox(Dialog::C1)->setText("110.04");
  form.applyButton()->click();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(util::util_state().dialog_cancelled, 0);
  EXPECT_NEAR(s.import_tx_dipole.ElectrodeB.Station, 110.04, 1e-9);
  EXPECT_EQ(s.import_rx_dipole.ElectrodeB.Station, 200);
}

TEST_F(GeometryProcessingForms, TimeChannelFormEditsWidthsInPlace) {
  std::filesystem::create_directories(path("install"));
  util::system_folders().install_folder = path("install");
  auto db = kestrine::dao::Database::Create(path("survey.mdb"));
  processing::create_output_time_windows_table(db, 1);
  processing::TimeWindowSet stored;
  stored.Name = "Stored";
  stored.NumWindows = 2;
  stored.Windows = {15, 25};
  stored.Widths = {10, 10};
  stored.FirstDelay = 10;
  stored.MxEnd = 30;
  auto table = db.OpenRecordset("SELECT * FROM [Output Time Windows]",
                                kestrine::dao::RecordsetType::Dynaset);
  table.AddNew();
  processing::write_window_row(table, stored);
  const int32_t id = table.Fields("ID").value().as_long();
  processing::processing_state().edit_stored_sets = true;

  TimeChannelForm form(db);
  form.show();
  ASSERT_EQ(form.setList()->count(), 1);
  EXPECT_EQ(form.setList()->itemText(0), QString::number(id) + ": Stored");
  EXPECT_EQ(form.setList()->itemData(0).toInt(), id);
  EXPECT_EQ(form.grid()->item(1, 2)->text(), "30");

  // Start cells open no editor; the width cell does.
  form.grid()->cellClicked(1, 1);
  EXPECT_FALSE(form.widthEditor()->isVisible());
  form.grid()->cellClicked(1, 3);
  ASSERT_TRUE(form.widthEditor()->isVisible());
  form.widthEditor()->setText("12");
  QTest::keyClick(form.widthEditor(), Qt::Key_Escape);
  EXPECT_EQ(form.widthEditor()->text(), "10");
  form.widthEditor()->setText("20");
  QFocusEvent leave(QEvent::FocusOut);
  QApplication::sendEvent(form.widthEditor(), &leave);
  EXPECT_FALSE(form.widthEditor()->isVisible());
  EXPECT_EQ(form.grid()->item(1, 2)->text(), "40");
  EXPECT_TRUE(form.dialog().windows_changed());

  // The dialog's own fill of the boxes does not count as a change.
  form.firstDelayBox()->setText("0");
  EXPECT_EQ(form.grid()->item(0, 1)->text(), "0");
  form.mxEndBox()->setText("40");
  prompt_->queue_answer(Answer::Yes);
  form.doneButton()->click();
  EXPECT_FALSE(form.isVisible());
  auto rs = db.OpenRecordset("SELECT * FROM [Output Time Windows]");
  const auto row = processing::read_window_row(rs, true);
  ASSERT_TRUE(row.has_value());
  EXPECT_EQ(row->Widths, (std::vector<float>{10, 20}));
  EXPECT_EQ(row->FirstDelay, 0);
}

}  // namespace
}  // namespace orvex::mainwin_qt
