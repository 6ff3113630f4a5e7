// Rows of [Readings Data Table] for the tests of the export selections: a usable
// dipole-dipole reading of the root node on the surface, changed column by column, and a
// decay whose chargeability over 15 to 25 ms is a chosen value.
#pragma once

#include "../support/table_rows.h"

#include "processing/decay/decay_matrix.h"

#include "dao/dao.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace orvex::output::testing {

using ReadingColumns = std::map<std::string, kestrine::dao::Value>;

// A decay of windows 10 ms wide centred at 15, 25, 35 ms ..., with these working values.
inline kestrine::dao::Bytes working_decay(const std::vector<float>& working) {
  processing::DecayMatrix m;
  m.resize(static_cast<int32_t>(working.size()));
  for (int32_t i = 1; i <= m.windows(); ++i) {
    m.at(1, i) = 15.0f + 10.0f * static_cast<float>(i - 1);
    m.at(2, i) = 10.0f;
    for (int32_t c : {4, 5, 6}) m.at(c, i) = working[static_cast<std::size_t>(i - 1)];
  }
  return processing::encode_decay(m);
}

// Three windows of one value.
inline kestrine::dao::Bytes constant_decay(float mx) { return working_decay({mx, mx, mx}); }

// The columns that give a reading a decay of constant_decay(mx).
inline ReadingColumns with_decay(float mx, ReadingColumns columns = {}) {
  using kestrine::dao::Value;
  columns["ReadingData"] = Value(constant_decay(mx));
  columns["NumSamples"] = Value(3);
  columns["SamplesPerSecond"] = Value(0.0);
  columns["TimeWindows"] = Value(0);
  columns["EMC_apply"] = Value(0);
  return columns;
}

// Inserts a row of exactly these columns; returns its ReadingID.
inline int32_t insert_reading_columns(kestrine::dao::Database& db, const ReadingColumns& columns) {
  return db::testing::insert_table_row(db, "Readings Data Table", columns, "ReadingID");
}

// Inserts the reading with the changes; returns its ReadingID. Electrodes lie at 0, 10,
// 20 and 30 along line 100N (map X 5000 to 5030, map Y 7000), the plot point at 15.
inline int32_t insert_reading_row(kestrine::dao::Database& db, const ReadingColumns& changes) {
  using kestrine::dao::Value;
  ReadingColumns columns{{"Owner", Value(1)},
                         {"DataType", Value(1)},
                         {"SurveyType", Value(1)},
                         {"UseReading", Value(true)},
                         {"UseRes", Value(true)},
                         {"UseIP", Value(true)},
                         {"TransmitterCurrent", Value(1000.0)},
                         {"PrimaryVoltage", Value(100.0)},
                         {"ApparentResistivity", Value(100.0)},
                         {"TxLine", Value("100N")},
                         {"RxLine", Value("100N")},
                         {"TxLineNumber", Value(100.0)},
                         {"RxLineNumber", Value(100.0)},
                         {"PlotPoint", Value(15.0)},
                         {"PlotPointX", Value(15.0)},
                         {"PlotPointY", Value(0.0)},
                         {"MapPlotPointX", Value(5015.0)},
                         {"MapPlotPointY", Value(7000.0)}};
  const char* names[] = {"C1", "C2", "P1", "P2"};
  for (int i = 0; i < 4; ++i) {
    const std::string n = names[i];
    columns[n] = columns[n + "X"] = Value(10.0 * i);
    columns["Map" + n + "X"] = Value(5000.0 + 10.0 * i);
    columns["Map" + n + "Y"] = Value(7000.0);
    columns[n + "Y"] = columns[n + "Z"] = columns[n + "Depth"] = Value(0.0);
  }
  for (const auto& [name, value] : changes) columns[name] = value;
  return insert_reading_columns(db, columns);
}

}  // namespace orvex::output::testing
