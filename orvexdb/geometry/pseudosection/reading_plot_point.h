// The pseudosection geometry of one reading from the stations of its electrodes along
// the survey line: the transmitter and receiver dipole lengths, the dipole length where
// none is stored (always for CSEM), the plot point, pseudodepth, n-level and reading
// sense. The rules are fixed: no program setting enters here.
#pragma once

#include "dao/recordset/recordset.h"

namespace orvex::geometry {

enum class PlotPointStatus {
  done,
  // A station the reading's rule needs is Null, a missing-value marker (-99999, or at
  // or below -1e30) or not finite.
  station_missing,
  // A division by a dipole length of 0, or a result the columns cannot hold.
  undefined_value,
  // The table lacks one of the columns read or written here.
  column_missing,
};

// Works on the current row of an open recordset over the readings, which the caller has
// put into add or edit mode, and assigns TxDipole, RxDipole, Dipole, PlotPoint,
// PseudoDepth, NLevel and ReadingSense in the row's buffer; values written are read back
// in their column's type where a later step uses them. It never saves the row. Unless
// the status is `done` none of those columns is changed; the caller decides whether the
// row is saved all the same. Not for TEM readings, which carry their own plot point.
PlotPointStatus update_reading_plot_point(kestrine::dao::Recordset& rs);

}  // namespace orvex::geometry
