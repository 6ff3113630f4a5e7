// Exported entry points for compressed grids and the compression routines.
#include <zlib.h>

#include <cstring>
#include <span>

#include "common/abi.h"
#include "common/byte_file.h"
#include "gridio/binary/compressed_grid.h"
#include "gridio/binary/lzrw1.h"
#include "qelmath/qel_gridconvert.h"

QEL_EXPORT void EXPUNCOMPGRID(const char* file, int32_t file_len, const char* outfile,
                              int32_t outfile_len, int32_t* status) {
  qel::guarded(status, {-20022, -1}, [&] {
    const std::string in = qel::text_in(file, file_len);
    const std::string out = qel::text_in(outfile, outfile_len);
    *status = qel::expand_compressed_grid(qel::to_path(in), qel::to_path(out));
  });
}

namespace {

using ZlibCall = int (*)(Bytef*, uLongf*, const Bytef*, uLong);

// zlib's compress and uncompress share one calling form: DESTLEN in and out.
int32_t zlib_call(ZlibCall call, void* dest, int32_t* destlen, const void* source,
                  const int32_t* sourcelen) {
  return qel::guarded_value<int32_t>(Z_MEM_ERROR, [&]() -> int32_t {
    if (*destlen < 0 || *sourcelen < 0) return Z_BUF_ERROR;
    uLongf n = static_cast<uLongf>(*destlen);
    const int rc = call(static_cast<Bytef*>(dest), &n, static_cast<const Bytef*>(source),
                        static_cast<uLong>(*sourcelen));
    *destlen = static_cast<int32_t>(n);
    return rc;
  });
}

}  // namespace

QEL_EXPORT int32_t QEL_COMPRESS(void* dest, int32_t* destlen, const void* source,
                                const int32_t* sourcelen) {
  return zlib_call(::compress, dest, destlen, source, sourcelen);
}

QEL_EXPORT int32_t QEL_UNCOMPRESS(void* dest, int32_t* destlen, const void* source,
                                  const int32_t* sourcelen) {
  return zlib_call(::uncompress, dest, destlen, source, sourcelen);
}

QEL_EXPORT uint32_t QEL_CRC32(uint32_t crc, const void* buffer, const int32_t* length) {
  return qel::guarded_value<uint32_t>(crc, [&]() -> uint32_t {
    if (*length <= 0) return crc;
    return static_cast<uint32_t>(
        ::crc32(crc, static_cast<const Bytef*>(buffer), static_cast<uInt>(*length)));
  });
}

QEL_EXPORT int32_t QEL_LZRW1_COMPRESS(const void* source, const int32_t* sourcelen, void* dest,
                                      int32_t* destlen) {
  return qel::guarded_value<int32_t>(-1, [&]() -> int32_t {
    const size_t n = *sourcelen > 0 ? static_cast<size_t>(*sourcelen) : 0;
    const auto coded = qel::lzrw1::compress({static_cast<const uint8_t*>(source), n});
    std::memcpy(dest, coded.data(), coded.size());
    *destlen = static_cast<int32_t>(coded.size());
    return 0;
  });
}

QEL_EXPORT int32_t QEL_LZRW1_DECOMPRESS(const void* source, const int32_t* sourcelen, void* dest,
                                        int32_t* destlen) {
  return qel::guarded_value<int32_t>(-1, [&]() -> int32_t {
    const size_t n = *sourcelen > 0 ? static_cast<size_t>(*sourcelen) : 0;
    // The caller's DEST holds the largest expansion its source can give.
    const auto plain =
        qel::lzrw1::decompress({static_cast<const uint8_t*>(source), n},
                               {static_cast<uint8_t*>(dest), qel::lzrw1::max_decompressed_size(n)});
    *destlen = plain ? static_cast<int32_t>(*plain) : -1;
    return plain ? 0 : -1;
  });
}
