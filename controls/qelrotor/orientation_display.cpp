#include "qelrotor/orientation_display.h"

#include "base/angles.h"

#include <QPainter>

#include <cmath>

namespace qel {

using namespace rotor;

namespace {
// Degrees to radians throughout the drawing.
constexpr double kPiDraw = kestrine::base::pi_for_degrees;

const QColor kBlack(0, 0, 0), kGreen(0, 255, 0), kRed(255, 0, 0), kBlue(0, 0, 255),
    kCyan(0, 255, 255);

// A drawing surface in twips with a drawing position, width and style that stay until
// changed, as the picture boxes keep them.
class Surface {
 public:
  explicit Surface(QImage& image) : image_(image), p_(&image) {
    p_.setRenderHint(QPainter::Antialiasing, false);
    p_.scale(1 / OrientationDisplay::kTwipsPerPixel, 1 / OrientationDisplay::kTwipsPerPixel);
  }
  void clear() {
    image_.fill(Qt::white);
    pos_ = {0, 0};
  }
  void width(int w) { width_ = w; }
  void dotted(bool on) { dotted_ = on; }
  void line(QPointF a, QPointF b, const QColor& c) {
    QPen pen(c, width_, dotted_ ? Qt::DotLine : Qt::SolidLine);
    pen.setCosmetic(true);
    p_.setPen(pen);
    p_.drawLine(a, b);
    // The position reads back in single precision.
    pos_ = QPointF(static_cast<float>(b.x()), static_cast<float>(b.y()));
  }
  void line_to(QPointF b, const QColor& c) { line(pos_, b, c); }
  QPointF pos() const { return pos_; }
  void print(QPointF at, const QString& text) {
    p_.save();
    p_.resetTransform();
    p_.setPen(kBlack);
    const QPointF px = OrientationDisplay::pixel(at);
    p_.drawText(QRectF(px, QSizeF(200, 50)), Qt::AlignLeft | Qt::AlignTop, text);
    p_.restore();
    pos_ = at;
  }

 private:
  QImage& image_;
  QPainter p_;
  QPointF pos_;
  int width_ = 1;
  bool dotted_ = false;
};

QImage blank(QSizeF twips) {
  QImage img(
      QSize(static_cast<int>(std::lround(twips.width() / OrientationDisplay::kTwipsPerPixel)),
            static_cast<int>(std::lround(twips.height() / OrientationDisplay::kTwipsPerPixel))),
      QImage::Format_RGB32);
  img.fill(Qt::white);
  return img;
}

// The oblique projection of a model vector from a screen origin with a scale.
QPointF project(QPointF origin, double k, double x, double y, double z) {
  return {origin.x() + k * (x - 0.4 * z), origin.y() - k * (y - 0.4 * z)};
}
}  // namespace

OrientationDisplay::OrientationDisplay(QSize perspective_twips, int plan_twips)
    : perspective_twips_(perspective_twips), plan_twips_(plan_twips) {
  perspective_ = blank(perspective_twips_);
  for (QImage& p : plans_) p = blank(QSizeF(plan_twips_, plan_twips_));
}

void OrientationDisplay::redraw(RotationModel& m) {
  const double A = m.azimuth() * kPiDraw / 180, I = m.inclination() * kPiDraw / 180,
               R = m.rotation() * kPiDraw / 180;
  const double sA = std::sin(A), cA = std::cos(A), sI = std::sin(I), cI = std::cos(I);
  const double ux = cI * sA, uy = cI * cA, uz = sI;
  const QColor axis_colour = sI >= 0 ? kCyan : kBlue;
  const double s = m.rotation() >= 0 ? 1 : -1;

  // The rotation arrow: a half circle in the XZ plane with its head, then oriented.
  double X[33], Y[33], Z[33];
  for (int i = 0; i <= 30; ++i) {
    const double theta = 6 * i * kPiDraw / 180;
    X[i] = s * 0.15 * std::cos(theta);
    Y[i] = 0;
    Z[i] = 0.15 * std::sin(theta);
  }
  X[31] = X[30] - 0.05 + 0.025 * s;
  Y[31] = 0;
  Z[31] = Z[30] + 0.05 + 0.025 * s;
  X[32] = X[30] + 0.05 + 0.025 * s;
  Y[32] = 0;
  Z[32] = Z[30] + 0.05 - 0.025 * s;
  for (int i = 0; i < 33; ++i) {
    const double x1 = cA * X[i] + sA * Y[i], y1 = cA * Y[i] - sA * X[i];
    const double z = Z[i];
    X[i] = x1 - sI * sA * z;
    Y[i] = y1 - sI * cA * z;
    Z[i] = cI * z;
  }

  {
    Surface v(perspective_);
    v.clear();
    const double W = perspective_twips_.width() / 2, H = perspective_twips_.height() / 2;
    const QPointF c(W, H);
    v.width(1);
    v.dotted(false);
    v.line(c, {1.75 * W, H}, kBlack);
    v.print(v.pos() + QPointF(0.05 * W, 0), "X");
    v.line(c, {W, H - 0.7 * W}, kBlack);
    v.print(v.pos() + QPointF(0.05 * W, 0), "Y");
    v.line(c, {0.6 * W, H + 0.4 * W}, kBlack);
    v.print(v.pos() + QPointF(0.05 * W, 0), "Z");
    v.dotted(true);
    v.line({0.25 * W, H}, c, kBlack);
    v.line({W, H + 0.7 * W}, c, kBlack);
    v.line({1.4 * W, H - 0.4 * W}, c, kBlack);
    v.dotted(false);
    v.width(3);
    v.line(c, project(c, 0.7 * W, ux, uy, uz), axis_colour);
    v.width(1);
    const QPointF T = v.pos();

    if (m.distance_mode()) {
      const Vec4 w{0.2 * std::sin(R), 0.2 * std::cos(R), 1, 0};
      Mat4& M = m.view_matrix();
      Vec4& axis = m.rotation_axis();
      if (uz > 0.99999 || uz < -0.99999) {
        axis = {1, 0, 0, 0};
        matrix_from_axis_angle(M, uz > 0 ? 0.0 : kPi, axis);
      } else {
        double angle = arc_cos(uz);
        const double h = std::sqrt(ux * ux + uy * uy);
        axis = {-uy / h, ux / h, 0, 0};
        matrix_from_axis_angle(M, angle, axis);
        if (std::fabs(M[2] - ux) + std::fabs(M[6] - uy) + std::fabs(M[10] - uz) > 0.1) {
          angle = -angle;
          matrix_from_axis_angle(M, angle, axis);
        }
      }
      Vec4& p = m.spoke_vector();
      const double u[3] = {ux, uy, uz};
      for (int r = 0; r < 3; ++r)
        p[r] = M[4 * r] * w[0] + M[4 * r + 1] * w[1] + M[4 * r + 2] * w[2] - u[r];
      v.width(2);
      v.line(T, project(T, 0.7 * W, p[0], p[1], p[2]), kBlack);
      v.width(1);
    }

    v.width(1);
    for (int i = 1; i <= 30; ++i)
      v.line(project(T, 1000, X[i - 1], Y[i - 1], Z[i - 1]), project(T, 1000, X[i], Y[i], Z[i]),
             kGreen);
    v.width(2);
    v.line(project(T, 1000, X[30], Y[30], Z[30]), project(T, 1000, X[31], Y[31], Z[31]), kRed);
    v.line_to(project(T, 1000, X[32], Y[32], Z[32]), kRed);
    v.width(1);
  }

  const double W = perspective_twips_.width() / 2;
  const char* vertical[3] = {"Y", "Z", "Z"};
  const char* horizontal[3] = {"X", "X", "Y"};
  const double a[3] = {ux, ux, uy}, b[3] = {uy, uz, uz};
  for (int k = 0; k < 3; ++k) {
    Surface v(plans_[k]);
    v.clear();
    const double Wv = plan_twips_ / 2, Hv = plan_twips_ / 2;
    v.width(1);
    v.line({Wv, 2 * Hv}, {Wv, 0}, kBlack);
    v.print({Wv + 0.1 * W, 0.05 * W}, vertical[k]);
    v.line({0, Hv}, {2 * Wv, Hv}, kBlack);
    v.print({1.8 * Wv, Hv - 0.3 * Wv}, horizontal[k]);
    v.width(3);
    v.line({Wv, Hv}, {Wv + Wv * a[k], Hv - Wv * b[k]}, axis_colour);
  }
}

}  // namespace qel
