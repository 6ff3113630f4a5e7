#include "testing/recording_gx.h"

#include "base/text.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace qelbridge::testing {
namespace {

using kestrine::gx::GxError;

constexpr std::array<const char*, 5> kNameKeys = {"pcs", "projection", "method", "datum",
                                                  "ellipsoid"};

// Writes a text into an API buffer of `length` characters: NUL-ended, NUL-filled.
void fill_buffer(std::string& buffer, std::string_view text, int32_t length) {
  const std::size_t size = length > 0 ? static_cast<std::size_t>(length) : 0;
  buffer.assign(size, '\0');
  if (size == 0) return;
  std::copy_n(text.begin(), std::min(text.size(), size - 1), buffer.begin());
}

bool all_digits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

ProjectionText read_companion(const std::string& grid) {
  ProjectionText projection;
  std::ifstream in(grid + ".gi", std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq);
    const std::string value = line.substr(eq + 1);
    if (key == "esri") projection.esri = value;
    for (std::size_t k = 0; k < kNameKeys.size(); ++k)
      if (key == kNameKeys[k]) projection.names[k] = value;
  }
  return projection;
}

void write_companion(const std::string& grid, const ProjectionText& projection) {
  std::ofstream out(grid + ".gi", std::ios::binary | std::ios::trunc);
  for (std::size_t k = 0; k < kNameKeys.size(); ++k)
    out << kNameKeys[k] << '=' << projection.names[k] << '\n';
  out << "esri=" << projection.esri << '\n';
  if (!out.flush()) throw GxError("cannot write the projection of " + grid);
}

// Records one call and fails it when scripted to, or when another call is running.
class RecordingGx::Call {
 public:
  Call(RecordingGx& gx, const std::string& routine, const std::string& arguments = {}) : gx_(gx) {
    gx_.record(arguments.empty() ? routine : routine + " " + arguments);
    if (gx_.in_call_.fetch_add(1) > 0) {
      gx_.overlapped_ = true;
      gx_.in_call_.fetch_sub(1);
      throw GxError(routine + " called while another call runs");
    }
    if (gx_.failing.count(routine) != 0) {
      gx_.in_call_.fetch_sub(1);
      throw GxError(routine + " failed");
    }
  }
  // A call on a session: it must be the open one.
  Call(RecordingGx& gx, const std::string& routine, int32_t session,
       const std::string& arguments = {})
      : Call(gx, routine, arguments) {
    gx_.check_session(session);
  }
  ~Call() { gx_.in_call_.fetch_sub(1); }
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;

 private:
  RecordingGx& gx_;
};

void RecordingGx::record(std::string line) {
  {
    std::lock_guard lock(mutex_);
    calls_.push_back(line);
  }
  if (on_call) on_call(line);
}

std::vector<std::string> RecordingGx::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

int RecordingGx::count(std::string_view routine) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const std::string& c) {
    return c == routine || c.starts_with(std::string(routine) + " ");
  }));
}

std::vector<std::array<double, 5>> RecordingGx::written_geometry() const {
  std::lock_guard lock(mutex_);
  return written_geometry_;
}

std::size_t RecordingGx::open_objects() const { return images_.size() + projections_.size(); }

void RecordingGx::check_session(int32_t session) const {
  if (open_session_ == 0 || session != open_session_) throw GxError("no such session");
}

RecordingGx::Image& RecordingGx::image(int32_t handle) {
  const auto it = images_.find(handle);
  if (it == images_.end()) throw GxError("no such image");
  return it->second;
}

ProjectionText& RecordingGx::projection(int32_t handle) {
  const auto it = projections_.find(handle);
  if (it == projections_.end()) throw GxError("no such projection");
  return it->second;
}

void RecordingGx::Std_OleAlreadyInitialized_GEO() { Call call(*this, __func__); }

int32_t RecordingGx::Std_Create_GEO(std::string_view application, std::string_view version,
                                    int32_t mode, int32_t parent, int32_t reserved) {
  Call call(*this, __func__,
            std::string(application) + " " + std::string(version) + " " + std::to_string(mode) +
                " " + std::to_string(parent) + " " + std::to_string(reserved));
  open_session_ = session_handle;
  return session_handle;
}

void RecordingGx::Std_Destroy_GEO(int32_t session) {
  Call call(*this, __func__, session, std::to_string(session));
  open_session_ = 0;
}

int16_t RecordingGx::Std_sGetError_GEO(int32_t session, std::string& module, int32_t module_length,
                                       std::string& description, int32_t description_length,
                                       int32_t& number) {
  Call call(*this, __func__, session);
  if (!pending) return 0;
  fill_buffer(module, pending->module, module_length);
  fill_buffer(description, pending->description, description_length);
  number = pending->number;
  pending.reset();
  return 1;
}

int32_t RecordingGx::Std_CreateFile_IMG(int32_t session, int32_t type, std::string_view path,
                                        int32_t mode) {
  Call call(*this, __func__, session,
            std::to_string(type) + " " + std::string(path) + " " + std::to_string(mode));
  std::error_code ec;
  if (refuse_images || type != 4 ||
      !std::filesystem::is_regular_file(std::filesystem::path(path), ec))
    return 0;
  const int32_t handle = next_handle_++;
  images_[handle] = Image{std::string(path), mode};
  return handle;
}

void RecordingGx::Std_Destroy_IMG(int32_t session, int32_t handle) {
  Call call(*this, __func__, session);
  image(handle);
  images_.erase(handle);
}

void RecordingGx::Std_GetInfo_IMG(int32_t session, int32_t handle, double& x_separation,
                                  double& y_separation, double& x_origin, double& y_origin,
                                  double& rotation) {
  Call call(*this, __func__, session);
  image(handle);
  x_separation = geometry[0];
  y_separation = geometry[1];
  x_origin = geometry[2];
  y_origin = geometry[3];
  rotation = geometry[4];
}

void RecordingGx::Std_SetInfo_IMG(int32_t session, int32_t handle, double x_separation,
                                  double y_separation, double x_origin, double y_origin,
                                  double rotation) {
  Call call(*this, __func__, session);
  if (image(handle).mode != 2) throw GxError("the image is open for reading");
  std::lock_guard lock(mutex_);
  written_geometry_.push_back({x_separation, y_separation, x_origin, y_origin, rotation});
}

int32_t RecordingGx::Std_Create_IPJ(int32_t session) {
  Call call(*this, __func__, session);
  const int32_t handle = next_handle_++;
  projections_[handle] = ProjectionText{};
  return handle;
}

void RecordingGx::Std_Destroy_IPJ(int32_t session, int32_t handle) {
  Call call(*this, __func__, session);
  projection(handle);
  projections_.erase(handle);
}

void RecordingGx::Std_GetIPJ_IMG(int32_t session, int32_t image_handle, int32_t handle) {
  Call call(*this, __func__, session);
  projection(handle) = read_companion(image(image_handle).path);
}

void RecordingGx::Std_SetIPJ_IMG(int32_t session, int32_t image_handle, int32_t handle) {
  Call call(*this, __func__, session);
  const Image& target = image(image_handle);
  if (target.mode != 2) throw GxError("the image is open for reading");
  write_companion(target.path, projection(handle));
}

void RecordingGx::Std_SetGXF_IPJ(int32_t session, int32_t handle, std::string_view text1,
                                 std::string_view text2, std::string_view text3,
                                 std::string_view text4, std::string_view text5) {
  Call call(*this, __func__, session,
            std::string(text1) + "|" + std::string(text2) + "|" + std::string(text3) + "|" +
                std::string(text4) + "|" + std::string(text5));
  if (call_delay.count() > 0) std::this_thread::sleep_for(call_delay);
  ProjectionText& target = projection(handle);
  const std::string key(kestrine::base::trim_white(text1));
  if (const auto it = catalogue.find(key); it != catalogue.end()) {
    target = it->second;
  } else {
    target = ProjectionText{};
    target.names[0] = all_digits(key) ? "*Unknown" : key;
  }
}

void RecordingGx::Std_IGetName_IPJ(int32_t session, int32_t handle, int32_t what,
                                   std::string& buffer, int32_t length) {
  Call call(*this, __func__, session, std::to_string(what) + " " + std::to_string(length));
  if (what < 0 || what > 4) throw GxError("no such name kind");
  fill_buffer(buffer, projection(handle).names[static_cast<std::size_t>(what)], length);
}

void RecordingGx::Std_IGetESRI_IPJ(int32_t session, int32_t handle, std::string& buffer,
                                   int32_t length) {
  Call call(*this, __func__, session, std::to_string(length));
  fill_buffer(buffer, projection(handle).esri, length);
}

}  // namespace qelbridge::testing
