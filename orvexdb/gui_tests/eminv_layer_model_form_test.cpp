// The layer model editor's form: its fields, grid and edit box follow the editor, and
// the main window's "EM modelling" menu offers it.
#include "tests/eminv/eminv_records_test_support.h"

#include "eminv_qt/em_modelling_menu.h"
#include "eminv_qt/layer_model_form.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace orvex::eminv_qt {
namespace {

using eminv::BuildField;

class LayerModelFormTest : public eminv::testing::EmRecordsTest {};

TEST_F(LayerModelFormTest, FieldsGridAndEditBoxFollowTheEditor) {
  add_model(3, "stored", 2, 1);
  LayerModelForm form;
  form.show();
  EXPECT_EQ(form.windowTitle(), "EMLayer model definition");
  ASSERT_EQ(form.modelList()->count(), 1);
  EXPECT_EQ(form.modelList()->itemData(0).toInt(), 3);
  EXPECT_EQ(form.modelNameBox()->text(), "stored");
  EXPECT_EQ(form.buildField(BuildField::NumConstant)->text(), "0");
  EXPECT_EQ(form.grid()->rowCount(), 2);
  EXPECT_FALSE(form.insertButton()->isEnabled());

  // Typing builds again once the number constant is above 0.
  form.buildField(BuildField::LayerRes)->setText("100");
  form.buildField(BuildField::LayerThickness)->setText("10");
  form.buildField(BuildField::ThicknessMult)->setText("2");
  form.buildField(BuildField::NumLayers)->setText("8");
  EXPECT_EQ(form.grid()->rowCount(), 2);
  form.buildField(BuildField::NumConstant)->setText("3");
  ASSERT_EQ(form.grid()->rowCount(), 8);
  EXPECT_EQ(form.grid()->horizontalHeaderItem(7)->text(), "Depth to top");
  EXPECT_EQ(form.grid()->item(7, 5)->text(), "*");
  EXPECT_EQ(form.grid()->item(7, 7)->text(), "330");

  form.grid()->cellClicked(1, 1);
  EXPECT_TRUE(form.insertButton()->isEnabled());
  ASSERT_TRUE(form.editBox()->isVisible());
  EXPECT_EQ(form.editBox()->text(), "100");
  form.editBox()->setText("250");
  QFocusEvent leave(QEvent::FocusOut);
  QApplication::sendEvent(form.editBox(), &leave);
  EXPECT_FALSE(form.editBox()->isVisible());
  EXPECT_EQ(form.grid()->item(1, 1)->text(), "250");

  form.grid()->cellClicked(2, 0);
  form.insertButton()->click();
  EXPECT_EQ(form.grid()->rowCount(), 9);
  EXPECT_EQ(form.buildField(BuildField::NumLayers)->text(), "9");
  form.boundButton(0)->click();
  EXPECT_EQ(form.grid()->item(0, 3)->text(), "90.0000");

  form.modelNameBox()->setText("built");
  form.saveButton(1)->click();
  ASSERT_EQ(form.modelList()->count(), 2);
  EXPECT_EQ(form.modelList()->currentText(), "built");
  EXPECT_EQ(state().layer_model.NumLayers, 9);
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(LayerModelFormTest, EmModellingMenuOffersTheEditor) {
  QMenuBar bar;
  QWidget owner;
  QMenu* menu = add_em_modelling_menu(&bar, &owner);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->title(), "EM modelling");
  const auto* item = menu->findChild<QAction*>("menu_emlayer_define_model");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(), "Define Initial Model");
}

}  // namespace
}  // namespace orvex::eminv_qt
