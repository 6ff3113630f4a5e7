// Instrument files of any number of readings for the benchmarks, made from a real Prosys
// file of 2,720 readings (iris-prosys/ip_l1_1_mg.bin): its header, then its records in
// turn as often as the count needs. Distinct positions shift each copy's electrodes
// along the line past the one before, as a roll-along line grows; repeated positions
// keep the records as they are, as repeat readings at the same electrodes are. The
// column form holds the same readings as a Syscal-style CSV, one row per reading.
//
// Files are written once per run into the run's folder and reused by every case.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orvex::bench {

enum class Positions { Distinct, Repeated };

// "distinct" or "repeated", for benchmark names.
const char* positions_name(Positions positions);

// A folder of the run's own, removed when the program ends (kept when the environment
// sets KESTRINE_BENCH_KEEP=1).
const std::filesystem::path& run_folder();

// A file of the shared test data (../shared/testdata beside the checkout); throws
// std::runtime_error naming the path when it is not there.
std::filesystem::path testdata_file(const std::string& relative);

// The real records the synthetic files repeat: every 304-byte record of the source file,
// and the 1029-byte header before them.
struct ProsysSource {
  static constexpr std::size_t kHeaderBytes = 1029;
  static constexpr std::size_t kRecordBytes = 304;
  std::vector<uint8_t> header;
  std::vector<std::vector<uint8_t>> records;
  // How far a copy's electrodes move along the line past the copy before it: the
  // extent of the source's electrodes and one electrode spacing.
  float copy_shift = 0;
};
const ProsysSource& prosys_source();

// The Prosys .bin file of `readings` readings.
std::filesystem::path prosys_file(int32_t readings, Positions positions);

// The same readings as a comma-separated file with the instrument software's columns
// (electrode positions, Rho, Dev., SP, Vp, In, chargeability, stack and date, the date in
// ISO form), headed by the survey line the file belongs to.
std::filesystem::path column_file(int32_t readings, Positions positions);

// The text of the column file, for tests that write it themselves.
std::string column_file_text(int32_t readings, Positions positions);

// A column file of another shape: the readings spread over `lines` survey lines in turn,
// each line the same count of readings over the same electrodes (`readings` a multiple
// of `lines`), its label ("100N", "125N", … 25 apart) in a line column (C1_LINE) in place
// of the header's line; with `elevations`, each electrode's elevation in columns C1Z to
// P2Z, a smooth function of its position along the line, so that every station holds one
// elevation. One line without elevations is the file above.
struct ColumnShape {
  int32_t lines = 1;
  bool elevations = false;
};
std::filesystem::path column_file(int32_t readings, Positions positions, ColumnShape shape);
std::string column_file_text(int32_t readings, Positions positions, ColumnShape shape);
// The bytes of the Prosys file.
std::vector<uint8_t> prosys_file_bytes(int32_t readings, Positions positions);

// A CSEM survey line in the column form of a Vulcan receiver system: one row per
// frequency (the base frequency and its third and fifth harmonic) at each receiver of a
// transmitter, with the total field and its three components, so each receiver gives four
// readings (one per component) with three frequencies each. Each transmitter is a 50 m
// dipole with ten receivers along the line behind it, one dipole apart; a sweep keeps one
// receiver offset while the transmitter rolls on one dipole at a time along the line, and
// the ten sweeps follow each other, as the system records them. The import keeps one reading per
// transmitter, receiver and component, so a repeated row is a further frequency of that
// reading, not a reading of its own: the file has distinct positions only. `readings`
// must be a multiple of kCsemReadingsPerTransmitter.
inline constexpr int32_t kCsemReadingsPerTransmitter = 40;
std::filesystem::path csem_file(int32_t readings);
std::string csem_file_text(int32_t readings);

// A fixed-loop TEM survey as the EM import reads it (a processing file of the receiver's
// software): one reading a line of text with its line, station, position, transmitter
// settings and the decay in 20 channels. Each survey line holds kTemLineReadings
// readings over kTemStations stations: distinct positions move each further run of
// the stations on by the run's length, as the line grows; repeated positions read the
// same stations again, as repeat events do. Then the next line, 100 m on. `readings`
// must be a multiple of kTemLineReadings.
inline constexpr int32_t kTemStations = 40;
inline constexpr int32_t kTemLineReadings = 400;
std::filesystem::path tem_file(int32_t readings, Positions positions);
std::string tem_file_text(int32_t readings, Positions positions);

// A Res2dinv general-array file of `data` data, made from a real multi-gradient file of
// 742 data (resipy-examples/res2dinv-multigradient.dat): its header with the count of
// data, its data lines in turn as often as the count needs, its closing zeros. Distinct
// positions move each copy's electrodes along the line past the copy before (the extent
// of the source's electrodes and one unit electrode spacing); repeated positions keep
// the data as they are, as repeat measurements are.
std::filesystem::path res2dinv_file(int32_t data, Positions positions);
std::string res2dinv_file_text(int32_t data, Positions positions);

}  // namespace orvex::bench
