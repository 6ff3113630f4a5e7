#include "qelsplit/splitter.h"

#include "desktop/desktop.h"

#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>

namespace qel {

namespace {

// The bar is this many pixels thick on a new splitter.
constexpr int kNewBarPixels = 18;

QVariant to_variant(const BagValue& v) {
  return std::visit(
      [](const auto& x) -> QVariant {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::string>)
          return QString::fromStdString(x);
        else
          return QVariant::fromValue(x);
      },
      v);
}

std::optional<BagValue> from_variant(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Bool:
      return BagValue{v.toBool()};
    case QMetaType::Float:
    case QMetaType::Double:
      return BagValue{v.toFloat()};
    case QMetaType::QString:
      return BagValue{v.toString().toStdString()};
    default:
      if (v.canConvert<int>()) return BagValue{static_cast<int32_t>(v.toInt())};
      return std::nullopt;
  }
}

}  // namespace

Splitter::Splitter(QWidget* parent) : QWidget(parent) {
  const auto screen = kestrine::desktop::current_screen().info();
  dpi_x_ = screen.dpi_x;
  dpi_y_ = screen.dpi_y;
  auto* bar = new QFrame(this);
  bar->setObjectName(QStringLiteral("picSplitter"));
  bar->setFrameShape(QFrame::NoFrame);
  bar->setFocusPolicy(Qt::ClickFocus);
  bar->installEventFilter(this);
  bar_ = bar;
  model_.initialise_new(round_to_even(kestrine::desktop::pixels_to_twips(kNewBarPixels, dpi_x_)));
}

void Splitter::readProperties(const QVariantMap& bag) {
  PropertyBag values;
  for (auto it = bag.begin(); it != bag.end(); ++it)
    if (auto v = from_variant(it.value())) values[it.key().toStdString()] = *v;
  model_.read_properties(values);
}

QVariantMap Splitter::writeProperties() const {
  QVariantMap bag;
  for (const auto& [name, value] : model_.write_properties())
    bag.insert(QString::fromStdString(name), to_variant(value));
  return bag;
}

QRect Splitter::pixels(const SplitRect& r) const {
  using kestrine::desktop::twips_to_pixels;
  return QRect(twips_to_pixels(r.left, dpi_x_), twips_to_pixels(r.top, dpi_y_),
               twips_to_pixels(r.width, dpi_x_), twips_to_pixels(r.height, dpi_y_));
}

double Splitter::twips_x(double px) const { return kestrine::desktop::pixels_to_twips(px, dpi_x_); }
double Splitter::twips_y(double px) const { return kestrine::desktop::pixels_to_twips(px, dpi_y_); }

double Splitter::inner_width() const { return twips_x(width()); }
double Splitter::inner_height() const { return twips_y(height()); }

QWidget* Splitter::control(int32_t index) const {
  int32_t k = 0;
  for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (w == bar_) continue;
    if (k++ == index) return w;
  }
  return nullptr;
}

int32_t Splitter::control_count() const {
  return static_cast<int32_t>(findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size()) - 1;
}

std::string Splitter::control_name(int32_t index) const {
  QWidget* w = control(index);
  return w ? w->objectName().toStdString() : std::string{};
}

std::string Splitter::control_type_name(int32_t index) const {
  QWidget* w = control(index);
  if (!w) return {};
  // A host may name the type it stands for; otherwise the class name without its
  // namespace and without the "Q" of Qt's own classes ("QListView" is a "ListView").
  const QVariant named = w->property("TypeName");
  if (named.isValid()) return named.toString().toStdString();
  QString cls = QString::fromLatin1(w->metaObject()->className());
  cls = cls.mid(cls.lastIndexOf(QLatin1Char(':')) + 1);
  if (cls.size() > 1 && cls[0] == QLatin1Char('Q') && cls[1].isUpper()) cls = cls.mid(1);
  return cls.toStdString();
}

void Splitter::move_control(int32_t index, const SplitRect& r) {
  if (QWidget* w = control(index)) w->setGeometry(pixels(r));
}

void Splitter::place_bar(const SplitRect& r, int32_t orientation) {
  bar_->setGeometry(pixels(r));
  bar_->setCursor(orientation == OC_VERTICAL ? Qt::SizeVerCursor : Qt::SizeHorCursor);
}

void Splitter::bring_bar_to_front(int32_t appearance) {
  bar_->raise();
  static_cast<QFrame*>(bar_)->setFrameShadow(appearance == 1 ? QFrame::Raised : QFrame::Plain);
}

void Splitter::set_redraw(bool on) { setUpdatesEnabled(on); }

void Splitter::raise_resize() { emit Resize(); }

void Splitter::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  model_.resized();
}

bool Splitter::eventFilter(QObject* watched, QEvent* event) {
  if (watched != bar_) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      const QPointF p = e->position();
      model_.bar_pressed(e->button() == Qt::LeftButton, twips_x(p.x()), twips_y(p.y()));
      return true;
    }
    case QEvent::MouseMove: {
      auto* e = static_cast<QMouseEvent*>(event);
      const QPointF p = e->position();
      model_.bar_moved((e->buttons() & Qt::LeftButton) != 0, twips_x(p.x()), twips_y(p.y()));
      return true;
    }
    case QEvent::MouseButtonRelease:
      model_.bar_released(static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton);
      return true;
    case QEvent::KeyPress: {
      auto* e = static_cast<QKeyEvent*>(event);
      if (e->key() == Qt::Key_Escape) model_.bar_key(27);
      return true;
    }
    default:
      return QWidget::eventFilter(watched, event);
  }
}

}  // namespace qel
