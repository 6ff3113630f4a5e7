// Splitter: a container that divides its area between two named child controls with a
// bar the user drags. The behaviour lives in SplitterModel; this widget converts twips to
// pixels, hosts the bar and forwards the bar's mouse and keys.
#pragma once

#include "qelsplit/splitter_model.h"

#include <QString>
#include <QVariantMap>
#include <QWidget>

namespace qel {

class Splitter : public QWidget, private SplitterSurface {
  Q_OBJECT
  Q_PROPERTY(int SplitterAppearance READ SplitterAppearance WRITE setSplitterAppearance)
  Q_PROPERTY(int SplitterBorder READ SplitterBorder WRITE setSplitterBorder)
  Q_PROPERTY(int SplitterColor READ SplitterColor WRITE setSplitterColor)
  Q_PROPERTY(int Orientation READ Orientation WRITE setOrientation)
  Q_PROPERTY(int SplitterSize READ SplitterSize WRITE setSplitterSize)
  Q_PROPERTY(float RatioFromTop READ RatioFromTop WRITE setRatioFromTop)
  Q_PROPERTY(QString Child1 READ Child1 WRITE setChild1)
  Q_PROPERTY(QString Child2 READ Child2 WRITE setChild2)
  Q_PROPERTY(int MinSize1 READ MinSize1 WRITE setMinSize1)
  Q_PROPERTY(int MinSize2 READ MinSize2 WRITE setMinSize2)
  Q_PROPERTY(int MinSizeAux READ MinSizeAux WRITE setMinSizeAux)
  Q_PROPERTY(bool LiveUpdate READ LiveUpdate WRITE setLiveUpdate)

 public:
  explicit Splitter(QWidget* parent = nullptr);

  int SplitterAppearance() const { return model_.SplitterAppearance(); }
  int SplitterBorder() const { return model_.SplitterBorder(); }
  int SplitterColor() const { return model_.SplitterColor(); }
  int Orientation() const { return model_.Orientation(); }
  int SplitterSize() const { return model_.SplitterSize(); }
  float RatioFromTop() const { return model_.RatioFromTop(); }
  QString Child1() const { return QString::fromStdString(model_.Child1()); }
  QString Child2() const { return QString::fromStdString(model_.Child2()); }
  int MinSize1() const { return model_.MinSize1(); }
  int MinSize2() const { return model_.MinSize2(); }
  int MinSizeAux() const { return model_.MinSizeAux(); }
  bool LiveUpdate() const { return model_.LiveUpdate(); }

  void setSplitterAppearance(int v) { model_.setSplitterAppearance(v); }
  void setSplitterBorder(int v) { model_.setSplitterBorder(v); }
  void setSplitterColor(int v) { model_.setSplitterColor(v); }
  void setOrientation(int v) { model_.setOrientation(v); }
  void setSplitterSize(int v) { model_.setSplitterSize(v); }
  void setRatioFromTop(float v) { model_.setRatioFromTop(v); }
  void setChild1(const QString& v) { model_.setChild1(v.toStdString()); }
  void setChild2(const QString& v) { model_.setChild2(v.toStdString()); }
  void setMinSize1(int v) { model_.setMinSize1(v); }
  void setMinSize2(int v) { model_.setMinSize2(v); }
  void setMinSizeAux(int v) { model_.setMinSizeAux(v); }
  void setLiveUpdate(bool v) { model_.setLiveUpdate(v); }

  // The host window's saved form of this splitter.
  void readProperties(const QVariantMap& bag);
  QVariantMap writeProperties() const;

  QWidget* bar() const { return bar_; }
  const SplitterModel& model() const { return model_; }
  // Twips to pixels and back at this splitter's screen resolution.
  QRect pixels(const SplitRect& r) const;
  double twips_x(double pixels) const;
  double twips_y(double pixels) const;

 signals:
  void Resize();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  double inner_width() const override;
  double inner_height() const override;
  int32_t control_count() const override;
  std::string control_name(int32_t index) const override;
  std::string control_type_name(int32_t index) const override;
  void move_control(int32_t index, const SplitRect& r) override;
  void place_bar(const SplitRect& r, int32_t orientation) override;
  void bring_bar_to_front(int32_t appearance) override;
  void set_redraw(bool on) override;
  void raise_resize() override;
  QWidget* control(int32_t index) const;

  double dpi_x_ = 96;
  double dpi_y_ = 96;
  QWidget* bar_ = nullptr;
  SplitterModel model_{*this};
};

}  // namespace qel
