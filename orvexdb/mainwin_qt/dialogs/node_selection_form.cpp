#include "mainwin_qt/dialogs/node_selection_form.h"

#include "db/survey_database.h"
#include "dbmaint/survey/survey_tree_control.h"
#include "dbmaint/survey/survey_tree_load.h"
#include "processing/processing_state.h"
#include "qeltree/vb_tree_view.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace orvex::mainwin_qt {

NodeSelectionForm::NodeSelectionForm(QWidget* parent) : QDialog(parent) {
  setObjectName("Form_select_node");
  setWindowTitle("Select the Node");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  tree_ = new qel::VBTreeView(this);
  tree_->setObjectName("TreeView_structure");
  tree_->setMinimumSize(320, 300);

  new_node_frame_ = new QFrame(this);
  new_node_frame_->setObjectName("Frame_new_node");
  new_node_frame_->setFrameShape(QFrame::NoFrame);
  auto* fields = new QFormLayout(new_node_frame_);
  child_name_ = new QLineEdit(new_node_frame_);
  child_name_->setObjectName("Text_new_child");
  child_name_->setMaxLength(mainwin::kNodeTextLimit);
  description_ = new QLineEdit(new_node_frame_);
  description_->setObjectName("Text_description");
  description_->setMaxLength(mainwin::kNodeTextLimit);
  fields->addRow("New Child Name", child_name_);
  fields->addRow("Description", description_);
  const char* boxes[3][2] = {{"Check_use_data", "Use Data"},
                             {"Check_use_res", "Use Resistivity"},
                             {"Check_use_ip", "Use IP"}};
  for (const auto& b : boxes) {
    auto* box = new QCheckBox(b[1], new_node_frame_);
    box->setObjectName(b[0]);
    box->setChecked(true);
    box->setVisible(false);
  }

  cancel_ = new QPushButton("Cancel", this);
  cancel_->setObjectName("Command_cancel");
  done_ = new QPushButton("Done", this);
  done_->setObjectName("Command_Done");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cancel_);
  buttons->addWidget(done_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tree_);
  layout->addWidget(new_node_frame_);
  layout->addLayout(buttons);

  tree_->setCheckBoxes(true);
  QFont bold = tree_->font();
  bold.setBold(true);
  tree_->setFont(bold);
  db::SurveyDatabase& survey = db::survey_database();
  if (survey.open) {
    dbmaint::HostedTree<qel::VBTreeView> hosted(*tree_);
    int32_t status = 0;
    dbmaint::load_survey_structure(survey, hosted, status);
  }
  tree_view_ = std::make_unique<mainwin::SelectionTreeOf<qel::VBTreeView>>(*tree_);
  dialog_ = std::make_unique<mainwin::NodeSelectionDialog>(*tree_view_);

  connect(tree_, &qel::VBTreeView::NodeClick, this,
          [this](int node) { dialog_->node_click(node); });
  connect(done_, &QPushButton::clicked, this, [this] {
    dialog_->new_child_text = child_name_->text().toStdString();
    dialog_->description_text = description_->text().toStdString();
    if (dialog_->done()) accept();
  });
  connect(cancel_, &QPushButton::clicked, this, [this] {
    dialog_->cancel();
    reject();
  });
}

NodeSelectionForm::~NodeSelectionForm() = default;

void NodeSelectionForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (tree_->NodeCount() > 0) tree_->EnsureVisible(tree_->NodeRoot());
}

void install_node_selection_dialog(QWidget* main_window) {
  processing::processing_state().node_selection.show_dialog = [main_window] {
    NodeSelectionForm form(main_window);
    form.exec();
  };
}

}  // namespace orvex::mainwin_qt
