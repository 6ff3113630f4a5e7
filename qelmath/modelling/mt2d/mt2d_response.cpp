#include "modelling/mt2d/mt2d_response.h"

#include <system_error>
#include <vector>

#include "modelling/mt2d/forward_solver.h"
#include "modelling/mt2d/mt_storage.h"
#include "modelling/mt2d/occam_file.h"
#include "modelling/mt2d/occam_status.h"
#include "modelling/mt2d/response_writer.h"
#include "modelling/mt2d/solver_storage.h"

namespace qel::mt2d {

namespace {

std::filesystem::path normal_absolute(const std::filesystem::path& p) {
  std::error_code ec;
  std::filesystem::path a = std::filesystem::absolute(p, ec);
  return (ec ? p : a).lexically_normal();
}

// An output that would overwrite one of the run's inputs, or two outputs of one name
// (a response file "run.avg" would be replaced by its own listing).
bool outputs_clash(const std::array<std::filesystem::path, 3>& outputs,
                   const std::vector<std::filesystem::path>& inputs) {
  for (size_t i = 0; i < outputs.size(); ++i) {
    for (size_t k = i + 1; k < outputs.size(); ++k)
      if (same_file(outputs[i], outputs[k])) return true;
    for (const auto& input : inputs)
      if (same_file(outputs[i], input)) return true;
  }
  return false;
}

}  // namespace

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
  if (normal_absolute(a) == normal_absolute(b)) return true;
  std::error_code ec;
  const bool same = std::filesystem::equivalent(a, b, ec);
  return !ec && same;
}

int32_t run_mt2d_response(const std::string& startup_file, const std::string& response_file,
                          ResponseRun& run) {
  // Nothing of an earlier call may leak into this one's results.
  reset_mt_storage();
  reset_solver_storage();

  StartupFile startup;
  int32_t status = read_startup(startup_file, startup);
  if (status != 0) return status;
  run.startup = startup;
  run.startup_read = true;

  std::vector<std::filesystem::path> inputs{startup_file};
  inputs.push_back(file_name(startup.data_file));
  status = read_mt2d_data(inputs.back());
  if (status < 0) return status;
  inputs.push_back(file_name(startup.model_file));
  status = read_mt2d_model(inputs.back(), &inputs);
  if (status < 0) return status;

  const auto outputs = output_names(response_file);
  if (outputs[0].empty()) return kResponseFileWrite;
  if (outputs_clash(outputs, inputs)) return kOutputNameClash;

  MtStorage& s = mt_storage();
  mt2d_forward(s, solver_storage());
  status = write_mt2d_response(s, response_file, startup_file, run.misfit);
  run.misfit_set = true;
  return status;
}

float sum_squares(int32_t n, const float* values) {
  float sum = 0;
  for (int32_t i = 0; i < n; ++i) sum += values[i] * values[i];
  return sum;
}

void zero_block(int32_t ld, int32_t rows, int32_t columns, int32_t* array) {
  for (int32_t c = 0; c < columns; ++c)
    for (int32_t r = 0; r < rows; ++r)
      array[static_cast<size_t>(c) * static_cast<size_t>(ld) + static_cast<size_t>(r)] = 0;
}

}  // namespace qel::mt2d
