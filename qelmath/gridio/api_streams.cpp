// Exported unit, stream and text-file routines: argument conversion only.
#include <cstdint>
#include <span>

#include "common/abi.h"
#include "common/byte_file.h"
#include "gridio/binary/block_stream.h"
#include "gridio/binary/plot_vectors.h"
#include "gridio/text/file_units.h"
#include "gridio/text/text_files.h"
#include "qelmath/qel_system.h"

namespace {

qel::StreamState state_of(int32_t unit, int32_t position, int32_t block, void* buffer) {
  return {unit, position, block, static_cast<unsigned char*>(buffer)};
}

}  // namespace

QEL_EXPORT void OPENBUFF(const char* name, int32_t name_len, int32_t* unit, int32_t* position,
                         int32_t* block, int32_t* status) {
  qel::guarded(status, {-1, -1}, [&] {
    qel::StreamState s;
    *status = qel::open_stream(qel::to_path(qel::text_in(name, name_len)), s);
    *unit = s.unit;
    *position = s.position;
    *block = s.block;
  });
}

QEL_EXPORT void PUTBUF(const int32_t* count, const void* source, const int32_t* unit,
                       int32_t* position, int32_t* block, void* buffer, int32_t* status) {
  qel::guarded(status, {-1, -1}, [&] {
    if (*count <= 0) {
      *status = -1;
      return;
    }
    auto s = state_of(*unit, *position, *block, buffer);
    *status = qel::stream_put(
        s, std::span(static_cast<const unsigned char*>(source), static_cast<size_t>(*count)));
    *position = s.position;
    *block = s.block;
  });
}

QEL_EXPORT void GETBUF(const int32_t* count, void* destination, const int32_t* unit,
                       int32_t* position, int32_t* block, void* buffer, int32_t* status) {
  qel::guarded(status, {-1, -1}, [&] {
    if (*count <= 0) {
      *status = 0;
      return;
    }
    auto s = state_of(*unit, *position, *block, buffer);
    *status = qel::stream_get(
        s, std::span(static_cast<unsigned char*>(destination), static_cast<size_t>(*count)));
    *position = s.position;
    *block = s.block;
  });
}

QEL_EXPORT void CLOSBUFF(const int32_t* unit, int32_t* position, int32_t* block, void* buffer) {
  qel::guarded_void([&] {
    auto s = state_of(*unit, *position, *block, buffer);
    qel::stream_close(s);  // no status to report a failed write through
    *position = s.position;
    *block = s.block;
  });
}

QEL_EXPORT int32_t GETBUFFPOS(const int32_t* unit, const int32_t* /*unused*/) {
  return qel::guarded_value<int32_t>(-1, [&]() -> int32_t {
    const int64_t pos = qel::unit_position(*unit);
    return pos > INT32_MAX ? -1 : static_cast<int32_t>(pos);
  });
}

QEL_EXPORT void SETBUFFPOS(const int32_t* unit, const int32_t* offset, int32_t* status) {
  qel::guarded(status, {-1, -1},
               [&] { *status = qel::set_unit_position(*unit, *offset) ? 0 : -1; });
}

QEL_EXPORT void RDPLTVEC(int32_t* offset, const void* buffer, const int32_t* order,
                         const int32_t* count, float* x, float* y, int32_t* code, int32_t* stored) {
  qel::guarded_void([&] {
    int64_t at = *offset;
    qel::read_plot_vectors(at, static_cast<const unsigned char*>(buffer), *order, *count, x, y,
                           code, *stored);
    *offset = static_cast<int32_t>(at);
  });
}

QEL_EXPORT int32_t FOPEN(const char* name, int32_t name_len, const int32_t* /*unused*/) {
  return qel::guarded_value<int32_t>(-1, [&]() -> int32_t {
    return qel::open_existing_on_unit(qel::to_path(qel::text_in(name, name_len)));
  });
}

QEL_EXPORT int32_t FCREAT(const char* name, int32_t name_len, const int32_t* /*unused*/) {
  return qel::guarded_value<int32_t>(-1, [&]() -> int32_t {
    return qel::create_on_unit_zero(qel::to_path(qel::text_in(name, name_len)));
  });
}

QEL_EXPORT int32_t FCLOSE(const int32_t* unit) {
  return qel::guarded_value<int32_t>(-1, [&]() -> int32_t {
    qel::close_unit(*unit);
    return 0;
  });
}

QEL_EXPORT int32_t ISFILEUNIX(const char* name, int32_t name_len) {
  return qel::guarded_value<int32_t>(-1, [&]() -> int32_t {
    return qel::line_end_kind(qel::to_path(qel::text_in(name, name_len)));
  });
}

QEL_EXPORT void RDLINE(const int32_t* unit, char* line, int32_t line_len, int32_t* count) {
  qel::guarded_void([&] {
    qel::text_out(line, line_len, "");
    *count = 0;
    qel::ByteFile* file = qel::UnitTable::instance().get(*unit);
    if (file == nullptr || line_len <= 0) return;
    *count = qel::text_out(line, line_len, qel::read_line(*file, static_cast<size_t>(line_len)));
  });
}
