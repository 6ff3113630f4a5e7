// The pseudosection panel as a widget: the picture, the level profile and the diagonal
// graph in their two splitters, the colour-section list and the navigation buttons. The
// panel's behaviour is PseudosectionPanel's; this widget shows its backing image,
// forwards input to it (keys through an event filter on every child, so the panel sees
// them before the child that has the focus), mirrors its list and buttons, and raises
// its events as signals.
#pragma once

#include "display/pseudosection/pseudosection_panel.h"

#include <QWidget>

#include <array>
#include <memory>

class QComboBox;
class QFrame;
class QPushButton;

namespace qel {
class Grapher;
class Splitter;
}  // namespace qel

namespace orvex::display_qt {

class QelPseudosectionDisplay : public QWidget, private display::PanelView {
  Q_OBJECT
  Q_PROPERTY(int CurrentDisplayColourSection READ CurrentDisplayColourSection WRITE
                 setCurrentDisplayColourSection)
  Q_PROPERTY(float SplitterRatioTop READ SplitterRatioTop WRITE setSplitterRatioTop)
  Q_PROPERTY(float SplitterRatioLeft READ SplitterRatioLeft WRITE setSplitterRatioLeft)
  Q_PROPERTY(bool doApplyMask READ doApplyMask WRITE setDoApplyMask)
  Q_PROPERTY(bool PseudosectionValid READ PseudosectionValid WRITE setPseudosectionValid)
  Q_PROPERTY(bool IPProfileValid READ IPProfileValid WRITE setIPProfileValid)
  Q_PROPERTY(bool IPDiagonaProfileValid READ IPDiagonaProfileValid)
  Q_PROPERTY(bool IPDiagonalProfileValid READ IPDiagonaProfileValid WRITE setIPDiagonalProfileValid)
  Q_PROPERTY(int CurrentColourIndex READ CurrentColourIndex)

 public:
  explicit QelPseudosectionDisplay(QWidget* parent = nullptr);
  ~QelPseudosectionDisplay() override;

  display::PseudosectionPanel& panel() { return panel_; }

  int CurrentDisplayColourSection() const { return panel_.CurrentDisplayColourSection(); }
  void setCurrentDisplayColourSection(int section) {
    panel_.setCurrentDisplayColourSection(section);
  }
  float SplitterRatioTop() const { return panel_.SplitterRatioTop(); }
  void setSplitterRatioTop(float r) { panel_.setSplitterRatioTop(r); }
  float SplitterRatioLeft() const { return panel_.SplitterRatioLeft(); }
  void setSplitterRatioLeft(float r) { panel_.setSplitterRatioLeft(r); }
  bool doApplyMask() const { return panel_.doApplyMask; }
  void setDoApplyMask(bool on) { panel_.doApplyMask = on; }
  bool PseudosectionValid() const { return panel_.PseudosectionValid; }
  void setPseudosectionValid(bool on) { panel_.PseudosectionValid = on; }
  bool IPProfileValid() const { return panel_.IPProfileValid; }
  void setIPProfileValid(bool on) { panel_.IPProfileValid = on; }
  bool IPDiagonaProfileValid() const { return panel_.IPDiagonaProfileValid(); }
  void setIPDiagonalProfileValid(bool on) { panel_.setIPDiagonalProfileValid(on); }
  int CurrentColourIndex() const { return panel_.CurrentColourIndex(); }

  Q_INVOKABLE void PseudosectionSetFocus() { panel_.PseudosectionSetFocus(); }
  Q_INVOKABLE void Terminate() { panel_.Terminate(); }
  Q_INVOKABLE void ClearPsueodosectionDisplay() { panel_.ClearPsueodosectionDisplay(); }
  Q_INVOKABLE void display_em_profile() { panel_.display_em_profile(); }
  Q_INVOKABLE void set_pseudosection_display_scale() { panel_.set_pseudosection_display_scale(); }

 signals:
  void PseudosectionMouseMove(int button, int shift, float x, float y, const QString& caption,
                              double xp, double yp);
  void PseudosectionMouseDown(int button, int shift, float x, float y, int newPlotPoint,
                              int newNLevel);
  void PseudosectionPointSelected(int newPlotPoint, int newNLevel);
  void PseudosectionDisplayModeChanged(int mode);
  void IPprofileMouseMove(int button, int shift, float x, float y, int inView,
                          const QString& caption, double xp, double yp);
  void SelectNextRepeat(int indDirection);
  void UpdateStatusBarDisplay(const QString& caption, double xp, double yp);
  void SetPlotLimits();
  void SplitterProfilePseudosectionResize(float newHeight);
  void SplitterDiagonalPseudosectionResize(float newwidth);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  class Picture;
  class Pane;

  // PanelView
  void picture_changed() override;
  void controls_changed() override;
  void focus_picture() override;
  float profile_ratio() const override;
  void set_profile_ratio(float r) override;
  float diagonal_ratio() const override;
  void set_diagonal_ratio(float r) override;
  double picture_outer_height() const override;

  void build();
  void wire_events();
  void watch_keys(QWidget* w);
  int twips_x(int px) const;
  int twips_y(int px) const;
  int pixels_x(int twips) const;
  int pixels_y(int twips) const;

  display::PseudosectionPanel panel_;
  qel::Splitter* diagonal_splitter_ = nullptr;
  qel::Splitter* profile_splitter_ = nullptr;
  Pane* left_ = nullptr;
  Pane* right_ = nullptr;
  Picture* picture_ = nullptr;
  qel::Grapher* ip_graph_ = nullptr;
  qel::Grapher* diagonal_graph_ = nullptr;
  QFrame* navigation_ = nullptr;
  std::array<QPushButton*, 8> nextrepeat_{};
  QPushButton* set_limits_ = nullptr;
  QPushButton* show_grid_ = nullptr;
  QComboBox* colour_list_ = nullptr;
  std::unique_ptr<display::GraphApi> ip_adapter_, diagonal_adapter_;
  bool syncing_ = false;
};

// The VB key code of a navigation key, or 0 for any other key.
int navigation_key_code(int qt_key);

}  // namespace orvex::display_qt
