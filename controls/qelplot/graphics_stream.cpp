#include "qelplot/graphics_stream.h"

#include "text/code_page.h"

#include <QtEndian>

#include <cstring>
#include <limits>
#include <string>

namespace qel {

namespace {

class Writer {
 public:
  QByteArray out;
  template <class T>
  void put(T v) {
    char b[sizeof(T)];
    qToLittleEndian(v, b);
    out.append(b, sizeof(T));
  }
  // One array descriptor: dimension count, then count and lower bound per dimension,
  // then the elements with the first index running fastest.
  void array(const std::vector<double>& v, std::initializer_list<std::pair<qint32, qint32>> dims) {
    if (v.empty()) {
      put<quint16>(0);
      return;
    }
    put<quint16>(static_cast<quint16>(dims.size()));
    for (const auto& [count, lbound] : dims) {
      put<qint32>(count);
      put<qint32>(lbound);
    }
    for (double d : v) put<double>(d);
  }
};

class Reader {
 public:
  explicit Reader(const QByteArray& b) : b_(b) {}
  template <class T>
  bool get(T& v) {
    if (left() < sizeof(T)) return false;
    v = qFromLittleEndian<T>(b_.constData() + pos_);
    pos_ += sizeof(T);
    return true;
  }
  bool bytes(std::size_t n, std::string& s) {
    if (left() < n) return false;
    s.assign(b_.constData() + pos_, n);
    pos_ += n;
    return true;
  }
  // An array as written above; its elements are placed from index `first`.
  bool array(std::vector<double>& v, int first) {
    quint16 dims = 0;
    if (!get(dims)) return false;
    v.clear();
    if (dims == 0) return true;
    if (dims > 2) return false;
    std::size_t total = 1;
    for (int d = 0; d < dims; ++d) {
      qint32 count = 0, lbound = 0;
      if (!get(count) || !get(lbound) || count < 0) return false;
      total *= static_cast<std::size_t>(count);
      if (total > left() / sizeof(double)) return false;
    }
    v.assign(total + static_cast<std::size_t>(first), 0.0);
    for (std::size_t i = 0; i < total; ++i)
      if (!get(v[i + static_cast<std::size_t>(first)])) return false;
    return true;
  }

 private:
  std::size_t left() const { return static_cast<std::size_t>(b_.size()) - pos_; }
  const QByteArray& b_;
  std::size_t pos_ = 0;
};

void write_item(Writer& w, const Qel_graphItem& it) {
  w.put<qint32>(it.type);
  for (double d : {it.x1, it.y1, it.x2, it.y2}) w.put<double>(d);
  for (qint32 v : {it.lineColour, it.borderColour, it.fillColour, it.lineWidth, it.markerIndex})
    w.put<qint32>(v);
  w.put<float>(it.textSize);
  w.put<float>(it.textAngle);
  std::string text = kestrine::text::cp1252_from_utf8(it.chstr.toStdString());
  if (text.size() > std::numeric_limits<quint16>::max())
    text.resize(std::numeric_limits<quint16>::max());
  w.put<quint16>(static_cast<quint16>(text.size()));
  w.out.append(text.data(), static_cast<qsizetype>(text.size()));
  const Qel_Polygon& p = it.poly;
  w.put<qint32>(p.num_corn);
  // Corners are kept from index 1; index 0 is not part of the array.
  const auto corners = [](const std::vector<double>& v) {
    return v.size() > 1 ? std::vector<double>(v.begin() + 1, v.end()) : std::vector<double>{};
  };
  const auto xs = corners(p.xpoly), ys = corners(p.ypoly);
  w.array(xs, {{static_cast<qint32>(xs.size()), 1}});
  w.array(ys, {{static_cast<qint32>(ys.size()), 1}});
  w.array(p.pol_cof, {{5, 1}, {static_cast<qint32>(p.pol_cof.size() / 5), 1}});
}

bool read_item(Reader& r, Qel_graphItem& it) {
  if (!r.get(it.type)) return false;
  for (double* d : {&it.x1, &it.y1, &it.x2, &it.y2})
    if (!r.get(*d)) return false;
  for (qint32* v :
       {&it.lineColour, &it.borderColour, &it.fillColour, &it.lineWidth, &it.markerIndex})
    if (!r.get(*v)) return false;
  if (!r.get(it.textSize) || !r.get(it.textAngle)) return false;
  quint16 n = 0;
  std::string text;
  if (!r.get(n) || !r.bytes(n, text)) return false;
  it.chstr = QString::fromStdString(kestrine::text::utf8_from_cp1252(text));
  Qel_Polygon& p = it.poly;
  if (!r.get(p.num_corn)) return false;
  if (!r.array(p.xpoly, 1) || !r.array(p.ypoly, 1) || !r.array(p.pol_cof, 0)) return false;
  p.corner_count = static_cast<qint32>(std::min(p.xpoly.size(), p.ypoly.size()));
  if (p.corner_count > 0) --p.corner_count;
  return true;
}

}  // namespace

QByteArray graphics_to_bytes(const GraphicsList& list) {
  Writer w;
  const int last = std::min<int>(list.capacity, static_cast<int>(list.items.size()) - 1);
  for (int i = 0; i <= last; ++i) write_item(w, list.items[static_cast<std::size_t>(i)]);
  w.out.append('\0');
  return w.out;
}

bool graphics_from_bytes(const QByteArray& bytes, int count, GraphicsList& list) {
  if (count < 0) return false;
  Reader r(bytes);
  std::vector<Qel_graphItem> items;
  for (int i = 0; i <= count; ++i) {
    Qel_graphItem it;
    if (!read_item(r, it)) return false;
    items.push_back(std::move(it));
  }
  list.items = std::move(items);
  list.count = count;
  list.capacity = count;
  list.polygon_count = 0;
  return true;
}

}  // namespace qel
