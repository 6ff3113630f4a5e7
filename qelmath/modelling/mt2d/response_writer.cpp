#include "modelling/mt2d/response_writer.h"

#include <cmath>
#include <cstdio>
#include <system_error>
#include <vector>

#include "gridio/text/number_editing.h"
#include "gridio/text/text_records.h"
#include "modelling/mt2d/occam_status.h"

namespace qel::mt2d {

namespace {

using modelling::RecordValue;

constexpr float kAbsent = -1.0e32F;
constexpr float kPresent = -1.0e30F;
constexpr const char* kFiller = "             *             *             *             *";
constexpr const char* kAvgHeader =
    "skp Station       Freq           ResMod        ResObs        ResErr        ResZScore     "
    "PhaseMod      PhaseObs      PhaseErr      PhaseZScore";
constexpr const char* kAvgRule =
    "\\-++------------++-------------++------------++------------++------------++------------++"
    "------------++------------++------------++-------------+";

std::string g14(float v) { return modelling::edit_general(static_cast<double>(v), 14, 6); }
std::string i4(int64_t v) { return modelling::edit_integer(v, 4); }
std::string i6(int64_t v) { return modelling::edit_integer(v, 6); }

std::string free_line(std::string text) {
  return modelling::free_form_record(std::vector<RecordValue>{std::move(text)});
}
std::string free_line(std::string text, float value) {
  return modelling::free_form_record(std::vector<RecordValue>{std::move(text), value});
}

// Values four to a line; no line for an empty list.
void add_g14_lines(std::string& out, const float* values, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    out += g14(values[i]);
    if (i % 4 == 3 || i == n - 1) out += '\n';
  }
}

std::string trim_right(std::string_view t) {
  const size_t end = t.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view{} : t.substr(0, end + 1));
}

int32_t whole_toward_zero(float v) { return static_cast<int32_t>(v); }

// The station spacing the listings quote; 0 with fewer than two stations.
float station_spacing(const MtStorage& s) {
  return s.NSITE >= 2 ? std::fabs(s.SITOFF[2] - s.SITOFF[1]) : 0.0F;
}

float z_score(const MtStorage& s, int32_t i) { return (s.DATRSP[i] - s.DATVAL[i]) / s.DATERR[i]; }

// Replaces the file: an existing file (or link) of that name goes first so nothing of
// it survives; anything else of that name makes the create fail.
bool replace_file(const std::filesystem::path& path, const std::string& text) {
  std::error_code ec;
  const auto st = std::filesystem::symlink_status(path, ec);
  if (!ec && (std::filesystem::is_regular_file(st) || std::filesystem::is_symlink(st)))
    std::filesystem::remove(path, ec);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  const bool closed = std::fclose(f) == 0;
  return written && closed;
}

std::string response_text(const MtStorage& s, std::string_view startup_name) {
  std::string t = "FORMAT:           OCCAM2MTDATA_1.0 \n";
  t += "TITLE:            MODEL RESPONSE FOR " + trim_right(startup_name) + "\n";
  t += "SITES:            " + i4(s.NSITE) + "\n";
  for (int32_t i = 1; i <= s.NSITE; ++i) {
    std::string name = s.SITNAM[i];
    name.resize(30, ' ');
    t += name + "\n";
  }
  t += "OFFSETS (M):\n";
  add_g14_lines(t, &s.SITOFF[1], s.NSITE);
  t += "FREQUENCIES:      " + i4(s.NFREQ) + "\n";
  add_g14_lines(t, &s.FREQS[1], s.NFREQ);
  t += "DATA BLOCKS:      " + i4(s.NDATA) + "\n";
  t += "  SITE  FREQ  TYPE      OBSERVED         ERROR      MODELLED       Z-SCORE\n";
  for (int32_t i = 1; i <= s.NDATA; ++i)
    t += i6(whole_toward_zero(s.DATSIT[i])) + i6(whole_toward_zero(s.DATFRQ[i])) +
         i6(whole_toward_zero(s.DATTYP[i])) + g14(s.DATVAL[i]) + g14(s.DATERR[i]) +
         g14(s.DATRSP[i]) + g14(z_score(s, i)) + "\n";
  return t;
}

std::string mde_text(const MtStorage& s) {
  const float first = s.NSITE >= 1 ? s.SITOFF[1] : 0.0F;
  const float last = s.NSITE >= 1 ? s.SITOFF[s.NSITE] : 0.0F;
  std::string t = "$ STNLO= " + g14(first) + "\n";
  t += "$ STNHI= " + g14(last) + "\n";
  t += "$ LBLFRST= " + g14(first) + "\n";
  t += "$ JOBLINE= 10000\n";
  t += free_line("$ LBLDELT=  ", station_spacing(s)) + "\n";
  t += free_line("$ STNDELT=  ", station_spacing(s)) + "\n";
  for (const char* line : {"$", "$", "$ CLIENT=", "$ PROJECT=", "$ JOBNUMB=", "$ JOBDATE=",
                           "$ JOBNUMB=", "$ RXBRG=0N", "$"})
    t += free_line(line) + "\n";
  return t;
}

std::string avg_text(const MtStorage& s) {
  const int32_t nsite = s.NSITE, nfreq = s.NFREQ;
  // [site][frequency][plane]: planes 0-3 the resistivity group (model, observed,
  // difference, Z-score), 4-7 the phase group.
  std::vector<float> table(static_cast<size_t>(nsite) * static_cast<size_t>(nfreq) * 8, 0.0F);
  auto at = [&](int32_t site, int32_t f, int32_t plane) -> float& {
    return table[((static_cast<size_t>(site - 1) * static_cast<size_t>(nfreq)) +
                  static_cast<size_t>(f - 1)) *
                     8 +
                 static_cast<size_t>(plane)];
  };
  for (int32_t site = 1; site <= nsite; ++site)
    for (int32_t f = 1; f <= nfreq; ++f) at(site, f, 0) = at(site, f, 4) = kAbsent;
  std::vector<int32_t> site_count(static_cast<size_t>(nsite) + 1),
      freq_count(static_cast<size_t>(nfreq) + 1);

  // Only TM resistivity and phase are listed; other types and the static-shift data
  // (which name no station or frequency) stay out of the table.
  for (int32_t i = 1; i <= s.NDATA; ++i) {
    const int32_t site = whole_toward_zero(s.DATSIT[i]), f = whole_toward_zero(s.DATFRQ[i]);
    const int32_t type = whole_toward_zero(s.DATTYP[i]);
    if (site < 1 || site > nsite || f < 1 || f > nfreq) continue;
    if (type != kTmRho && type != kTmPhase) continue;
    const int32_t base = type == kTmRho ? 0 : 4;
    at(site, f, base) = s.DATRSP[i];
    at(site, f, base + 1) = s.DATVAL[i];
    at(site, f, base + 2) = s.DATRSP[i] - s.DATVAL[i];
    at(site, f, base + 3) = z_score(s, i);
    ++site_count[static_cast<size_t>(site)];
    ++freq_count[static_cast<size_t>(f)];
  }

  std::string t = free_line("\\ AMTAVG Generated by PRANTEL") + "\n";
  t += free_line("$ ASPACE= ", station_spacing(s)) + "\n";
  t += free_line(kAvgHeader) + "\n";
  t += free_line(kAvgRule) + "\n";
  t += free_line("\\") + "\n";
  t += "/line 10000\n";
  auto group = [&](int32_t site, int32_t f, int32_t base) {
    if (!(at(site, f, base) > kPresent)) return std::string(kFiller);
    std::string g;
    for (int32_t p = base; p < base + 4; ++p) g += g14(at(site, f, p));
    return g;
  };
  for (int32_t site = 1; site <= nsite; ++site) {
    if (site_count[static_cast<size_t>(site)] < 1) continue;
    for (int32_t f = 1; f <= nfreq; ++f) {
      if (freq_count[static_cast<size_t>(f)] < 1) continue;
      if (!(at(site, f, 0) > kPresent) && !(at(site, f, 4) > kPresent)) continue;
      t += " 2" + g14(s.SITOFF[site]) + g14(s.FREQS[f]) + group(site, f, 0) + group(site, f, 4) +
           "\n";
    }
  }
  return t;
}

}  // namespace

std::string listing_name(std::string_view response_name, std::string_view ext) {
  std::string stem = trim_right(response_name);
  stem.resize(stem.size() >= 3 ? stem.size() - 3 : 0);
  return stem + std::string(ext);
}

std::array<std::filesystem::path, 3> output_names(std::string_view response_name) {
  return {std::filesystem::path(trim_right(response_name)),
          std::filesystem::path(listing_name(response_name, "mde")),
          std::filesystem::path(listing_name(response_name, "avg"))};
}

float response_misfit(const MtStorage& s) {
  if (s.NDATA <= 0) return 0.0F;
  double sum = 0;
  for (int32_t i = 1; i <= s.NDATA; ++i) {
    const double r = (static_cast<double>(s.DATVAL[i]) - s.DATRSP[i]) / s.DATERR[i];
    sum += r * r;
  }
  return static_cast<float>(std::sqrt(sum / s.NDATA));
}

int32_t write_mt2d_response(const MtStorage& s, std::string_view response_name,
                            std::string_view startup_name, float& misfit) {
  misfit = response_misfit(s);
  const auto names = output_names(response_name);
  int32_t status = 0;
  auto note = [&](bool ok, int32_t code) {
    if (!ok && status == 0) status = code;
  };
  note(!names[0].empty() && replace_file(names[0], response_text(s, startup_name)),
       kResponseFileWrite);
  note(replace_file(names[1], mde_text(s)), kMdeFileWrite);
  note(replace_file(names[2], avg_text(s)), kAvgFileWrite);
  if (status != 0) return status;

  bool finite = std::isfinite(misfit);
  for (int32_t i = 1; i <= s.NDATA && finite; ++i)
    finite = std::isfinite(s.DATRSP[i]) && std::isfinite(z_score(s, i));
  return finite ? 0 : kResponseNotFinite;
}

}  // namespace qel::mt2d
