// NetCDF classic files (32- and 64-bit offset forms): dimensions, attributes and
// variables of a two-dimensional grid, in COARDS form or with range variables.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "gridio/formats/grid_driver.h"
#include "gridio/formats/probe_bytes.h"

namespace qel::gridio {

namespace {

constexpr int kNoDimensionList = -3001;
constexpr int kNotTwoDimensions = -3002;
constexpr int kDamaged = -3003;     // the header ends early or holds impossible counts
constexpr int kNoGeometry = -3004;  // no columns, rows or cell sizes could be found
constexpr int kUnknownVersion = -3005;

enum NcType { kByte = 1, kChar = 2, kShort = 3, kInt = 4, kFloat = 5, kDouble = 6 };

struct Attribute {
  std::string name;
  int type = 0;
  std::string text;
  std::vector<double> values;  // kept in double precision
};

struct Variable {
  std::string name;
  std::vector<Attribute> attributes;
  int type = 0;
  int64_t size = 0;
  int64_t begin = 0;
  const Attribute* find(const char* n) const {
    for (const auto& a : attributes)
      if (a.name == n) return &a;
    return nullptr;
  }
};

// Big-endian reads at a running position; any failure sticks.
class Cursor {
 public:
  Cursor(ByteFile& f, int64_t size, int64_t pos) : f_(f), size_(size), pos_(pos) {}
  bool ok() const { return ok_; }
  int64_t left() const { return size_ - pos_; }
  void fail() { ok_ = false; }
  uint32_t u32() {
    unsigned char b[4] = {};
    take(b, 4);
    return be_u32(b);
  }
  int64_t u64() {
    unsigned char b[8] = {};
    take(b, 8);
    uint64_t v = 0;
    for (unsigned char c : b) v = (v << 8) | c;
    return static_cast<int64_t>(v);
  }
  // A count no larger than the bytes left could hold at `unit` bytes an item.
  uint32_t count(int64_t unit) {
    uint32_t n = u32();
    if (ok_ && static_cast<int64_t>(n) * unit > left()) ok_ = false;
    return ok_ ? n : 0;
  }
  std::string bytes(int64_t n) {
    std::string s;
    if (!ok_ || n < 0 || n > left()) {
      ok_ = false;
      return s;
    }
    s.resize(static_cast<size_t>(n));
    take(s.data(), static_cast<size_t>(n));
    skip((4 - n % 4) % 4);
    return s;
  }
  std::string name() { return bytes(count(1)); }
  void skip(int64_t n) { pos_ += n; }

 private:
  void take(void* p, size_t n) {
    if (!ok_ || !f_.read_at(pos_, p, n)) ok_ = false;
    pos_ += static_cast<int64_t>(n);
  }
  ByteFile& f_;
  int64_t size_, pos_;
  bool ok_ = true;
};

int type_size(int type) {
  switch (type) {
    case kByte:
    case kChar:
      return 1;
    case kShort:
      return 2;
    case kInt:
    case kFloat:
      return 4;
    case kDouble:
      return 8;
    default:
      return 0;
  }
}

double decode(const unsigned char* p, int type) {
  switch (type) {
    case kByte:
      return static_cast<int8_t>(p[0]);
    case kShort:
      return static_cast<int16_t>((p[0] << 8) | p[1]);
    case kInt:
      return be_i32(p);
    case kFloat: {
      // Four FF bytes are the old fill pattern for floats.
      if (be_u32(p) == 0xFFFFFFFFu) return -1.0E32;
      return be_r4(p);
    }
    case kDouble: {
      uint64_t v = 0;
      for (int k = 0; k < 8; ++k) v = (v << 8) | p[k];
      double d;
      std::memcpy(&d, &v, 8);
      return d;
    }
    default:
      return 0;
  }
}

bool read_attributes(Cursor& c, std::vector<Attribute>& out) {
  c.u32();  // list tag (12, or 0 for none)
  const uint32_t n = c.count(12);
  for (uint32_t k = 0; k < n && c.ok(); ++k) {
    Attribute a;
    a.name = c.name();
    a.type = static_cast<int>(c.u32());
    const int size = type_size(a.type);
    if (size == 0) return false;
    const uint32_t values = c.count(size);
    std::string raw = c.bytes(static_cast<int64_t>(values) * size);
    if (!c.ok()) return false;
    if (a.type == kChar || a.type == kByte) a.text = raw;
    if (a.type != kChar) {
      const auto* p = reinterpret_cast<const unsigned char*>(raw.data());
      for (uint32_t v = 0; v < values; ++v) a.values.push_back(decode(p + v * size, a.type));
    }
    out.push_back(std::move(a));
  }
  return c.ok();
}

// Two values of a small variable, read from where its data start.
bool two_values(ByteFile& f, const Variable& v, double& a, double& b) {
  const int size = type_size(v.type);
  if (size < 4 || v.type == kChar) return false;
  unsigned char buf[16];
  if (!f.read_at(v.begin, buf, 2 * static_cast<size_t>(size))) return false;
  a = decode(buf, v.type);
  b = decode(buf + size, v.type);
  return true;
}

}  // namespace

int parse_netcdf_header(HeaderSource& src, GridHeader& h) {
  auto& ih = h.ihdr;
  auto& dh = h.dhdr;
  dh[dh::DUMMY] = -1.0E32;
  dh[dh::BASE] = 0;
  dh[dh::MULT] = 1;

  unsigned char sig[4];
  if (!src.bin->read_at(0, sig, 4)) return kDamaged;
  const int version = sig[3];
  if (version != 1 && version != 2) return kUnknownVersion;
  Cursor c(*src.bin, src.size, 4);

  c.u32();  // record count
  if (c.u32() != 10) return c.ok() ? kNoDimensionList : kDamaged;
  const uint32_t ndims = c.u32();
  if (!c.ok()) return kDamaged;
  if (ndims != 2) return kNotTwoDimensions;
  int64_t length[2];
  for (int k = 0; k < 2; ++k) {
    c.name();
    length[k] = c.u32();
  }
  if (!c.ok()) return kDamaged;

  std::vector<Attribute> globals;
  if (!read_attributes(c, globals)) return kDamaged;
  bool coards = false;
  int node_offset = 0;
  for (const auto& a : globals) {
    if (a.type == kChar && a.text.rfind("COARDS", 0) == 0) {
      coards = true;
      ih[ih::NX] = static_cast<int32_t>(length[0]);
      ih[ih::NY] = static_cast<int32_t>(length[1]);
    }
    if (coards && a.type == kInt && a.name == "node_offset" && !a.values.empty())
      node_offset = static_cast<int>(a.values[0]);
  }

  c.u32();  // list tag
  const uint32_t nvars = c.count(16);
  std::vector<Variable> vars;
  for (uint32_t k = 0; k < nvars && c.ok(); ++k) {
    Variable v;
    v.name = c.name();
    const uint32_t dims = c.count(4);
    c.skip(4 * static_cast<int64_t>(dims));
    if (!read_attributes(c, v.attributes)) return kDamaged;
    v.type = static_cast<int>(c.u32());
    v.size = c.u32();
    v.begin = version == 2 ? c.u64() : c.u32();
    vars.push_back(std::move(v));
  }
  if (!c.ok()) return kDamaged;

  const Variable* value = nullptr;
  bool have_x = false, have_y = false;
  auto value_attributes = [&](const Variable& v) {
    bool any = false;
    if (auto* a = v.find("scale_factor"); a && !a->values.empty()) {
      dh[dh::MULT] = 1.0 / a->values[0];
      any = true;
    }
    if (auto* a = v.find("add_offset"); a && !a->values.empty()) {
      dh[dh::BASE] = a->values[0];
      any = true;
    }
    if (auto* a = v.find("_FillValue"); a && !a->values.empty()) {
      dh[dh::DUMMY] = std::isfinite(a->values[0]) ? a->values[0] : -1.0E32;
      any = true;
    }
    return any;
  };
  if (coards) {
    for (const auto& v : vars) {
      const Attribute* range = v.find("actual_range");
      const bool has_range = range && range->values.size() >= 2;
      if (v.name == "x" && has_range) {
        dh[dh::X0] = range->values[0];
        dh[dh::X1] = range->values[1];
        dh[dh::DX] = (dh[dh::X1] - dh[dh::X0]) / (node_offset == 1 ? ih[ih::NX] : ih[ih::NX] - 1);
        have_x = true;
      } else if (v.name == "y" && has_range) {
        dh[dh::Y0] = range->values[0];
        dh[dh::Y1] = range->values[1];
        dh[dh::DY] = (dh[dh::Y1] - dh[dh::Y0]) / (node_offset == 1 ? ih[ih::NY] : ih[ih::NY] - 1);
        have_y = true;
      } else if (v.name == "z") {
        bool any = value_attributes(v);
        if (has_range) {
          dh[dh::ZMIN] = range->values[0];
          dh[dh::ZMAX] = range->values[1];
          any = true;
        }
        if (any && value == nullptr) value = &v;
      }
    }
    if (value == nullptr && !vars.empty()) value = &vars.back();
  } else {
    for (const auto& v : vars) {
      if (v.name != "z") continue;
      value_attributes(v);
      if (auto* a = v.find("node_offset"); a && !a->values.empty())
        node_offset = static_cast<int>(a->values[0]);
    }
    for (const auto& v : vars) {
      double a = 0, b = 0;
      if (v.name == "z") {
        value = &v;
      } else if (v.name == "x_range" && two_values(*src.bin, v, a, b)) {
        dh[dh::X0] = a;
        dh[dh::X1] = b;
        have_x = true;
      } else if (v.name == "y_range" && two_values(*src.bin, v, a, b)) {
        dh[dh::Y0] = a;
        dh[dh::Y1] = b;
        have_y = true;
      } else if (v.name == "z_range" && two_values(*src.bin, v, a, b)) {
        dh[dh::ZMIN] = a;
        dh[dh::ZMAX] = b;
      } else if (v.name == "spacing" && two_values(*src.bin, v, a, b)) {
        dh[dh::DX] = a;
        dh[dh::DY] = b;
      } else if (v.name == "dimension" && two_values(*src.bin, v, a, b)) {
        ih[ih::NX] = int_part(a);
        ih[ih::NY] = int_part(b);
      }
    }
  }

  // A file that does not describe the grid's geometry cannot be read as a grid.
  if (value == nullptr || !have_x || !have_y || ih[ih::NX] < 1 || ih[ih::NY] < 1 ||
      !(dh[dh::DX] > 0) || !(dh[dh::DY] > 0) || !std::isfinite(dh[dh::DX]) ||
      !std::isfinite(dh[dh::DY]))
    return kNoGeometry;
  if (value->begin > INT32_MAX) return kDamaged;
  ih[ih::DATA_OFFSET] = static_cast<int32_t>(value->begin);

  // The cells are read as the value variable stores them.
  switch (value->type) {
    case kDouble:
      ih[ih::ELEMENT_SIZE] = -8;
      ih[ih::NUMBER_TYPE] = 2;
      break;
    case kShort:
      ih[ih::ELEMENT_SIZE] = -2;
      ih[ih::NUMBER_TYPE] = 1;
      break;
    case kInt:
      ih[ih::ELEMENT_SIZE] = -4;
      ih[ih::NUMBER_TYPE] = 1;
      break;
    case kByte:
      ih[ih::ELEMENT_SIZE] = 1;
      ih[ih::NUMBER_TYPE] = 1;
      break;
    default:
      ih[ih::ELEMENT_SIZE] = -4;
      ih[ih::NUMBER_TYPE] = 2;
      break;
  }
  ih[ih::SENSE] = -2;
  if (node_offset == 1) {
    dh[dh::X0] += dh[dh::DX] / 2;
    dh[dh::X1] -= dh[dh::DX] / 2;
    dh[dh::Y0] += dh[dh::DY] / 2;
    dh[dh::Y1] -= dh[dh::DY] / 2;
  }
  return 0;
}

namespace {
bool probe(std::span<const unsigned char> b, HeaderSource&, GridHeader&) {
  return starts_with(b, "CDF");
}
}  // namespace

const GridDriver netcdf_driver{
    .format = {GRID_FORMAT_NETCDF, "NetCDF-1", "*.cdf"},
    .header_file = always<HeaderFile::Binary>,
    .parse = parse_netcdf_header,
    .probe = probe,
    .cells = {.store = always_store<CellStore::Binary>, .read = read_binary_cells},
};

}  // namespace qel::gridio
