#include "modelling/mt2d/occam_readers.h"

#include <cerrno>
#include <cmath>
#include <memory>
#include <type_traits>
#include <vector>

#include "gridio/text/text_helpers.h"
#include "modelling/mt2d/model_setup.h"
#include "modelling/mt2d/occam_file.h"
#include "modelling/mt2d/occam_status.h"

namespace qel::mt2d {

namespace {

constexpr size_t kSiteNameWidth = 30;
constexpr size_t kCodeLineWidth = 170;

// A startup value: the first field of the value, of the line's kind.
template <typename T>
T startup_value(const std::string& value) {
  const auto fields = split_fields(value);
  T v{};
  if (fields.empty()) fail(kStartupRead);
  bool ok = false;
  if constexpr (std::is_same_v<T, int32_t>)
    ok = parse_integer(fields.front(), v);
  else
    ok = parse_real(fields.front(), v);
  if (!ok) fail(kStartupRead);
  return v;
}

int32_t run(const auto& body) {
  try {
    body();
  } catch (const OccamReadFailure& failure) {
    return failure.status;
  }
  return 0;
}

// The integer a real holding a whole number stands for, as the type codes are read.
int32_t whole(float v) { return static_cast<int32_t>(std::floor(static_cast<double>(v) + 0.01)); }

void read_data_file(const std::filesystem::path& path, MtStorage& s) {
  OccamFile file(path, kDataOpen, kDataEnd, kDataRead);
  if (file.labelled_value().substr(0, 16) != "OCCAM2MTDATA_1.0") fail(kDataTag);
  file.labelled_value();

  const int32_t nsite = parse_int_field(file.labelled_value(), file);
  if (nsite < 0) fail(kDataNegativeCount);
  if (nsite > kMaxSites) fail(kDataTooManySites);
  s.NSITE = nsite;
  for (int32_t i = 1; i <= nsite; ++i) s.SITNAM[i] = file.line(kSiteNameWidth);
  file.skip_line();
  if (nsite > 0) file.read(std::span(s.SITOFF).subspan(1, static_cast<size_t>(nsite)));

  const int32_t nfreq = parse_int_field(file.labelled_value(), file);
  if (nfreq < 0) fail(kDataNegativeCount);
  if (nfreq > kMaxFreqs) fail(kDataTooManyFreqs);
  s.NFREQ = nfreq;
  if (nfreq > 0) file.read(std::span(s.FREQS).subspan(1, static_cast<size_t>(nfreq)));

  const int32_t ndblk = parse_int_field(file.labelled_value(), file);
  if (ndblk < 0) fail(kDataNegativeCount);
  if (ndblk > kMaxData) fail(kDataTooManyData);
  s.NDBLK = ndblk;
  file.skip_line();
  std::vector<float> blocks(static_cast<size_t>(ndblk) * 5);
  if (ndblk > 0) file.read(std::span(blocks));
  for (int32_t d = 1; d <= ndblk; ++d) {
    const float* row = &blocks[static_cast<size_t>(d - 1) * 5];
    s.DATSIT[d] = row[0];
    s.DATFRQ[d] = row[1];
    s.DATTYP[d] = row[2];
    s.DATVAL[d] = row[3];
    s.DATERR[d] = row[4];
  }
  file.close();

  bool te = false, tipper = false, tm = false;
  for (int32_t d = 1; d <= ndblk; ++d) {
    const int32_t type = whole(s.DATTYP[d]);
    if (type < kTeRho || type > kTmPhase) fail(kDataEnd);
    // The solver indexes its per-station and per-frequency tables with these.
    const int32_t site = whole(s.DATSIT[d]), freq = whole(s.DATFRQ[d]);
    if (site < 1 || site > nsite || freq < 1 || freq > nfreq) fail(kDataSiteOrFreq);
    te = te || type <= kTePhase;
    tipper = tipper || type == kTipperReal || type == kTipperImag;
    tm = tm || type >= kTmRho;
  }
  if ((te && (tipper || tm)) || (tipper && !te))
    s.MTMODE = kBothModes;
  else if (te)
    s.MTMODE = kTeOnly;
  else if (tm)
    s.MTMODE = kTmOnly;
  s.NDATA = ndblk;
}

struct ModelNames {
  std::string mesh, mesh_type, statics, prejudice;
};

ModelNames read_model_file(const std::filesystem::path& path, MtStorage& s, ModelLayout& layout) {
  OccamFile file(path, kModelOpen, kModelEnd, kModelRead);
  if (file.labelled_value().substr(0, 15) != "OCCAM2MTMOD_1.0") fail(kModelTag);
  file.labelled_value();
  file.labelled_value();
  ModelNames names;
  names.mesh = file.labelled_value();
  names.mesh_type = file.labelled_value();
  names.statics = file.labelled_value();
  names.prejudice = file.labelled_value();
  s.BINDOF = parse_real_field(file.labelled_value(), file);

  const int32_t nlay = parse_int_field(file.labelled_value(), file);
  if (nlay < 0) fail(kModelNegativeCount);
  if (nlay > kMaxLayers) fail(kModelTooManyLayers);
  s.NLAY = nlay;
  for (int32_t l = 1; l <= nlay; ++l) {
    std::array<int32_t, 2> head{};
    file.read(std::span(head));
    if (head[0] < 0 || head[1] < 0) fail(kModelNegativeCount);
    if (head[1] > kMaxBlocks) fail(kModelTooManyBlocks);
    layout.rows[l] = head[0];
    s.NBLOCK[l] = head[1];
    if (head[1] > 0) file.read(std::span(layout.width[l]).subspan(1, static_cast<size_t>(head[1])));
  }

  const int32_t nexcep = parse_int_field(file.labelled_value(), file);
  if (nexcep > 1) fail(kModelTooManyExceptions);
  s.NEXCEP = std::max(nexcep, 0);
  if (s.NEXCEP == 1) {
    const auto fields = file.read_fields(5);
    for (size_t k = 0; k < 4; ++k) layout.exception[k] = file.to_int(fields[k]);
    s.EXCVAL = file.to_real(fields[4]);
  }
  return names;
}

void read_mesh_file(const std::filesystem::path& path, MtStorage& s, ModelLayout& layout) {
  OccamFile file(path, kMeshOpen, kMeshEnd, kMeshRead);
  file.skip_line();
  std::array<int32_t, 6> head{};
  file.read(std::span(head));
  const auto [marker, nodey, nodez, nfixr, skip, unused] = head;
  if (marker != 0) fail(kMeshMarker);
  // A mesh needs at least one cell; fewer nodes would leave negative counts to read.
  if (nodey > kMaxNodeY || nodey < 2) fail(kMeshNodeY);
  if (nfixr > kMaxFixedRes || nfixr < 0) fail(kMeshFixedRes);
  if (nodez > kMaxMeshNodeZ || nodez < 2) fail(kMeshNodeZ);
  s.NODEY = nodey;
  s.NODEZ = nodez;
  s.NFIXR = nfixr;
  if (nfixr >= 1) file.read(std::span(s.FIXRES).subspan(1, static_cast<size_t>(nfixr)));
  if (skip > 0) {
    std::vector<float> skipped(static_cast<size_t>(skip));
    file.read(std::span(skipped));
  }
  const size_t ncol = static_cast<size_t>(nodey - 1), nrow = static_cast<size_t>(nodez - 1);
  std::vector<float> spacing(ncol + nrow);
  file.read(std::span(spacing));
  std::copy_n(spacing.begin(), ncol, s.DY.begin() + 1);
  std::copy_n(spacing.begin() + static_cast<std::ptrdiff_t>(ncol), nrow, s.DZ.begin() + 1);

  std::array<int32_t, 1> count{};
  file.read(std::span(count));
  if (count[0] > 0) {
    std::vector<float> skipped(static_cast<size_t>(count[0]));
    file.read(std::span(skipped));
  }

  for (size_t row = 1; row <= nrow; ++row)
    for (size_t tri = 1; tri <= 4; ++tri)
      for (size_t start = 0; start < ncol; start += kCodeLineWidth) {
        const size_t n = std::min(kCodeLineWidth, ncol - start);
        const std::string text = file.line(n);
        for (size_t k = 0; k < n; ++k) {
          const size_t col = start + k + 1;
          layout.codes[row][tri][col] = text[k];
          s.icode(static_cast<int32_t>(row), static_cast<int32_t>(tri), static_cast<int32_t>(col)) =
              code_value(text[k]);
        }
      }
}

void read_statics_file(const std::filesystem::path& path, MtStorage& s) {
  OccamFile file(path, kStaticsOpen, kStaticsEnd, kStaticsRead);
  if (file.labelled_value().substr(0, 17) != "OCCAM2MTSHIFT_1.0") fail(kStaticsTag);
  file.labelled_value();
  file.labelled_value();
  s.STTYPE = parse_int_field(file.labelled_value(), file);
  s.STERR = parse_real_field(file.labelled_value(), file);
  const int32_t nstat = parse_int_field(file.labelled_value(), file);
  if (nstat < 0) fail(kModelNegativeCount);
  if (nstat > kMaxStatics) fail(kStaticsTooMany);
  s.NSTAT = nstat;
  file.skip_line();
  if (nstat == 0) return;
  const auto fields = file.read_fields(static_cast<size_t>(nstat) * 4);
  for (int32_t i = 1; i <= nstat; ++i) {
    const std::string* f = &fields[static_cast<size_t>(i - 1) * 4];
    s.STSITE[i] = file.to_int(f[0]);
    s.STTYPC[i] = file.to_int(f[1]);
    s.STVAL[i] = file.to_real(f[2]);
    s.STPAR[i] = file.to_int(f[3]);
  }
}

void read_prejudice_file(const std::filesystem::path& path, MtStorage& s) {
  OccamFile file(path, kPrejOpen, kPrejEnd, kPrejRead);
  if (file.labelled_value().substr(0, 16) != "OCCAM2MTPREJ_1.0") fail(kPrejTag);
  file.labelled_value();
  const int32_t n = parse_int_field(file.labelled_value(), file);
  if (n < 0) fail(kModelNegativeCount);
  if (n > kMaxParams) fail(kPrejTooMany);
  s.NPREJ = n;
  if (n == 0) return;
  const auto fields = file.read_fields(static_cast<size_t>(n) * 2);
  for (int32_t i = 1; i <= n; ++i) {
    s.PREJ[i] = file.to_real(fields[static_cast<size_t>(i - 1)]);
    s.PREJW[i] = file.to_int(fields[static_cast<size_t>(n + i - 1)]);
  }
}

}  // namespace

int32_t code_value(char c) {
  if (c == '?') return kFreeCode;
  if (c >= '0' && c <= '9') return c - '0';
  return static_cast<unsigned char>(c) - 55;
}

int32_t read_startup(const std::filesystem::path& path, StartupFile& startup) {
  if (!modelling::text_file_exists(path)) return ENOENT;
  return run([&] {
    OccamFile file(path, kStartupNoHandle, kStartupRead, kStartupRead);
    startup.format = file.labelled_value();
    startup.description = file.labelled_value();
    startup.model_file = file.labelled_value();
    startup.data_file = file.labelled_value();
    file.labelled_value();
    startup.int1 = startup_value<int32_t>(file.labelled_value());
    startup.real2 = startup_value<float>(file.labelled_value());
    startup.int3 = startup_value<int32_t>(file.labelled_value());
    startup_value<int32_t>(file.labelled_value());
    startup.int5 = startup_value<int32_t>(file.labelled_value());
    startup.real6 = startup_value<float>(file.labelled_value());
    startup.real7 = startup_value<float>(file.labelled_value());
    startup.real8 = startup_value<float>(file.labelled_value());
    startup.int9 = startup_value<int32_t>(file.labelled_value());
    const int32_t np = startup_value<int32_t>(file.labelled_value());
    if (np > kMaxParams) fail(kStartupTooManyParams);
    // A negative count cannot be a parameter count.
    if (np < 0) fail(kStartupRead);
    MtStorage& s = mt_storage();
    s.NP = np;
    if (np > 0) file.read(std::span(s.PARAM).subspan(1, static_cast<size_t>(np)));
  });
}

int32_t read_mt2d_data(const std::filesystem::path& path) {
  return run([&] { read_data_file(path, mt_storage()); });
}

int32_t read_mt2d_model(const std::filesystem::path& path,
                        std::vector<std::filesystem::path>* inputs) {
  MtStorage& s = mt_storage();
  auto note = [&](const std::string& name) {
    if (inputs != nullptr) inputs->push_back(file_name(name));
  };
  auto layout = std::make_unique<ModelLayout>();
  return run([&] {
    const ModelNames names = read_model_file(path, s, *layout);
    if (names.mesh_type.substr(0, 4) != "PW2D") fail(kMeshType);
    note(names.mesh);
    read_mesh_file(file_name(names.mesh), s, *layout);

    s.STTYPE = 0;
    s.NSTAT = 0;
    s.STERR = 0;
    if (!names_no_file(names.statics)) {
      note(names.statics);
      read_statics_file(file_name(names.statics), s);
    }

    s.NPREJ = 0;
    s.PREJ.fill(0);
    s.PREJW.fill(0);
    if (!names_no_file(names.prejudice)) {
      note(names.prejudice);
      read_prejudice_file(file_name(names.prejudice), s);
    }

    const int32_t status = set_up_model(s, *layout);
    if (status != 0) fail(status);
  });
}

}  // namespace qel::mt2d
