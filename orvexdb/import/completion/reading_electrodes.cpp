#include "import/completion/reading_electrodes.h"

#include "db/readings/reading_records_state.h"
#include "db/readings/survey_types.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/import_values.h"
#include "import/completion/reading_line_labels.h"

#include "errors/error_report.h"

#include <cctype>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace orvex::import {

namespace {

constexpr double kUnset = db::kNullValue;

bool is_set(double v) { return v != kUnset; }
// -9999 and below: a measured value the file did not give.
bool missing_value(double v) { return v <= -9990; }
bool elevation_set(double z) { return z > geometry::null_coord_limit; }

bool named(const std::string& name, const char* a) { return name == a; }
bool tx_pole(const std::string& n) { return named(n, "Pole-Dipole") || named(n, "Pole-Pole"); }
bool rx_pole(const std::string& n) { return named(n, "Dipole-Pole") || named(n, "Pole-Pole"); }

// The station, X, Y and Z of one electrode taken from another.
void take_place(const ElectrodePlace& to, const ElectrodePlace& from) {
  to.station = from.station;
  to.x = from.x;
  to.y = from.y;
  to.z = from.z;
}

bool file_null_station(double s) { return std::abs(s - 99999) <= 1; }

// Positions the hole needs that the file left unset stay unset; the user hears of it
// once per run rather than getting depths of about 1e32 and readings without a
// resistivity.
void note_unset_downhole_position() {
  ImportState& s = import_state();
  ++s.unset_downhole_positions;
  if (s.unset_downhole_positions != 1) return;
  kestrine::errors::show_error(
      "Reading geometry",
      std::runtime_error("Some downhole electrodes have no elevation or station in the file; "
                         "their depths are left unset."));
}

// The two electrodes of a dipole change places with their map positions and lines.
void exchange(ImportDipole& d, const ElectrodePlace& a, const ElectrodePlace& b) {
  std::swap(a.station, b.station);
  std::swap(a.x, b.x);
  std::swap(a.y, b.y);
  std::swap(a.z, b.z);
  std::swap(d.ElectrodeA.MapX, d.ElectrodeB.MapX);
  std::swap(d.ElectrodeA.MapY, d.ElectrodeB.MapY);
  std::swap(d.Line, d.Line2);
  std::swap(d.LineNumber, d.Line2Number);
}

// A missing Vp stays missing whichever way round the electrodes are.
void reverse_vp(db::ReadingWithTexts& r) {
  if (!missing_value(r.PrimaryVoltage)) r.PrimaryVoltage = -r.PrimaryVoltage;
}

// The remote electrode on the moving one (an infinite pole).
void place_on(ImportDipole& d, const ElectrodePlace& fixed, const ElectrodePlace& moving) {
  fixed.station = moving.station;
  fixed.x = moving.x;
  fixed.z = moving.z;
  d.ElectrodeB.MapX = d.ElectrodeA.MapX;
  d.ElectrodeB.MapY = d.ElectrodeA.MapY;
}

// The remote electrode at the station the import window gave.
void place_at_station(double station, const ElectrodePlace& fixed) {
  const bool along_y = import_options().import_line_direction == 2;
  scale_import_value(along_y ? 1 : 0, station);
  fixed.station = station;
  (along_y ? fixed.y : fixed.x) = station;
}

// The remote electrode on the line the import window gave: its coordinate and the
// dipole's second line. The number follows its letter (S and W negative), as the
// coordinate does.
void place_on_line(double line, ImportDipole& d, const ElectrodePlace& fixed) {
  const bool along_y = import_options().import_line_direction == 2;
  double scaled = line;
  scale_import_value(along_y ? 0 : 1, scaled);
  (along_y ? fixed.x : fixed.y) = scaled;
  const char last = d.Line.empty() ? '\0' : static_cast<char>(std::toupper(d.Line.back()));
  const bool north_south = last == 'N' || last == 'S';
  const char letter = north_south ? (line >= 0 ? 'N' : 'S') : (line >= 0 ? 'E' : 'W');
  d.Line2 = fixed_line_label(line) + letter;
  d.Line2Number = (letter == 'S' || letter == 'W') ? -std::abs(scaled) : std::abs(scaled);
}

void order_tx(db::ReadingWithTexts& r, ImportDipole& tx, const ReadingPlaces& p) {
  const ImportOptions& o = import_options();
  if (!tx_pole(r.ArrayTypeName)) {
    if (p.c1.station > p.c2.station) {
      exchange(tx, p.c1, p.c2);
      reverse_vp(r);
    }
    if (named(r.ArrayTypeName, "Gradient Array"))
      tx.Line2Number = is_set(o.import_fixed_tx_line) ? o.import_fixed_tx_line : tx.LineNumber;
    return;
  }
  if (o.import_fixed_tx_electrode == 1) {
    const bool apart = p.c1.station != p.c2.station;
    exchange(tx, p.c1, p.c2);
    if (apart) reverse_vp(r);
  }
  if (o.import_tx_infinite != 0)
    place_on(tx, p.c2, p.c1);
  else if (is_set(o.import_fixed_tx_station))
    place_at_station(o.import_fixed_tx_station, p.c2);
  if (o.import_tx_infinite != 0) {
    tx.Line2Number = p.c1.y;
    tx.Line2 = tx.Line;
  } else if (is_set(o.import_fixed_tx_line)) {
    place_on_line(o.import_fixed_tx_line, tx, p.c2);
  } else if (!is_set(tx.Line2Number)) {
    tx.Line2Number = tx.LineNumber;
    tx.Line2 = tx.Line;
  }
}

void order_rx(db::ReadingWithTexts& r, const ImportDipole& tx, ImportDipole& rx,
              const ReadingPlaces& p) {
  const ImportOptions& o = import_options();
  if (!rx_pole(r.ArrayTypeName)) {
    if (p.p1.station > p.p2.station) {
      exchange(rx, p.p1, p.p2);
      reverse_vp(r);
    }
    return;
  }
  if (o.import_fixed_rx_electrode == 1) {
    const bool apart = p.p1.station != p.p2.station;
    exchange(rx, p.p1, p.p2);
    if (apart) reverse_vp(r);
  }
  if (o.import_rx_infinite != 0)
    place_on(rx, p.p2, p.p1);
  else if (is_set(o.import_fixed_rx_station))
    place_at_station(o.import_fixed_rx_station, p.p2);
  if (o.import_rx_infinite != 0) {
    rx.Line2 = tx.Line;
    rx.Line2Number = rx.LineNumber;
  } else if (is_set(o.import_fixed_rx_line)) {
    place_on_line(o.import_fixed_rx_line, rx, p.p2);
  } else if (!is_set(rx.Line2Number)) {
    // The remote receiver sits on the transmitter line.
    rx.Line2 = tx.Line;
    rx.Line2Number = tx.LineNumber;
  }
}

}  // namespace

void infer_array_type(db::ReadingWithTexts& r, const ReadingPlaces& p) {
  if (!r.ArrayTypeName.empty() && r.SurveyType != 0) return;
  const bool tx_same = p.c1.station == p.c2.station;
  const bool rx_same = p.p1.station == p.p2.station;
  if (tx_same && rx_same) {
    r.ArrayTypeName = "Pole-Pole";
    r.SurveyType = db::code(db::SurveyType::PolePole);
  } else if (tx_same) {
    r.ArrayTypeName = "Pole-Dipole";
    r.SurveyType = db::code(db::SurveyType::PoleDipole);
  } else if (rx_same) {
    r.ArrayTypeName = "Dipole-Pole";
    r.SurveyType = db::code(db::SurveyType::DipolePole);
  } else {
    r.ArrayTypeName = "Dipole-Dipole";
    r.SurveyType = db::code(db::SurveyType::DipoleDipole);
  }
}

void shift_gradient_stations(const db::ReadingWithTexts& r, const ReadingPlaces& p) {
  const double offset = import_options().import_station_offset;
  if (!named(r.ArrayTypeName, "Gradient Array") || offset == 0) return;
  for (double* s : {&p.c1.station, &p.c2.station, &p.p1.station, &p.p2.station})
    if (is_set(*s)) *s += offset;
}

void place_pole_pole_remotes(const db::ReadingWithTexts& r, const ReadingPlaces& p) {
  if (!named(r.ArrayTypeName, "Pole-Pole")) return;
  take_place(p.c2, p.c1);
  if (file_null_station(p.p2.station))
    take_place(p.p2, p.p1);
  else if (file_null_station(p.p1.station))
    take_place(p.p1, p.p2);
  else
    take_place(p.p2, p.p1);
}

void place_downhole_electrodes(const ReadingPlaces& p) {
  const ImportOptions& o = import_options();
  const int32_t t = o.import_downhole_type;
  if (t == 4) {
    for (const ElectrodePlace* e : {&p.c1, &p.c2}) {
      if (elevation_set(e->z))
        e->depth = o.import_tx_collar_station - e->z;
      else
        note_unset_downhole_position();
    }
  }
  const auto down_the_hole = [](const ElectrodePlace& e, double collar) {
    if (!is_set(e.station)) {
      note_unset_downhole_position();
      return;
    }
    e.depth = e.station;
    e.station = collar + e.depth;
  };
  if (t == 2 || t == 3) {
    down_the_hole(p.c1, o.import_tx_collar_station);
    down_the_hole(p.c2, o.import_tx_collar_station);
  }
  if (t == 1 || t == 3) {
    down_the_hole(p.p1, o.import_rx_collar_station);
    down_the_hole(p.p2, o.import_rx_collar_station);
  }
}

// Unset coordinates are not transformed: they would come back looking like real ones.
void transform_to_local(const geometry::PointTransform& t, const ReadingPlaces& p) {
  if (t.active == 0) return;
  for (const ElectrodePlace* e : {&p.c1, &p.c2, &p.p1, &p.p2}) {
    if (!is_set(e->x) || !is_set(e->y)) continue;
    double scratch = 0;
    geometry::apply_point_transform(t, geometry::transform_forward, e->x, e->y, scratch);
  }
}

void set_dipole_lengths(db::ReadingWithTexts& r, const ReadingPlaces& p) {
  const auto length = [](double a, double b) { return static_cast<float>(std::abs(a - b)); };
  const std::string& n = r.ArrayTypeName;
  if (named(n, "Pole-Pole")) {
    float& spacing = import_options().import_pole_spacing;
    const float s = length(p.c1.station, p.p1.station);
    if (spacing == 0)
      spacing = s;
    else if (p.c1.station != p.p1.station && s < spacing)
      spacing = s;
    r.RxDipole = r.TxDipole = 0;
    r.Dipole = spacing;
  } else if (named(n, "Dipole-Pole")) {
    r.RxDipole = 0;
    r.TxDipole = r.Dipole = length(p.c2.station, p.c1.station);
  } else if (named(n, "Pole-Dipole")) {
    r.TxDipole = 0;
    r.RxDipole = r.Dipole = length(p.p2.station, p.p1.station);
  } else if (named(n, "RIP")) {
    r.RxDipole = r.TxDipole = r.Dipole = 1.0f;
  } else {
    r.RxDipole = r.Dipole = length(p.p2.station, p.p1.station);
    r.TxDipole = length(p.c2.station, p.c1.station);
  }
}

void order_electrodes(db::ReadingWithTexts& r, const ReadingPlaces& p) {
  if (named(r.ArrayTypeName, "RIP") || named(r.ArrayTypeName, "CSEM")) return;
  ImportState& s = import_state();
  order_tx(r, s.import_tx_dipole, p);
  order_rx(r, s.import_tx_dipole, s.import_rx_dipole, p);
}

}  // namespace orvex::import
