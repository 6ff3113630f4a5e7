// The graph control's saved state: its properties under string keys in a QVariantMap.
// A missing key loads its default; a value equal to its save default is not written,
// except the keys that are always written.
#pragma once

#include "qelplot/chart_engine.h"

#include <QFont>
#include <QVariantMap>

namespace qel {

// What the control surface keeps itself rather than the engine.
struct SurfaceState {
  quint32 ForeColor = 0x80000012;  // the system button-text colour
  bool Enabled = true;
  QFont Font;
  int BackStyle = 1;
  int BorderStyle = 1;
};

QVariantMap write_property_bag(const ChartEngine& engine, const SurfaceState& surface,
                               const QFont& ambient_font);

// Loads the keys in their fixed order, setting the values directly (no notices, no
// normalising). A value that cannot be converted stops the load with false and an error
// naming the key: the keys before it keep their loaded values, the rest stay as they were.
bool read_property_bag(ChartEngine& engine, SurfaceState& surface, const QVariantMap& bag,
                       const QFont& ambient_font, QString* error);

}  // namespace qel
