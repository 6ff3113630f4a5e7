/* Exported routines: calling convention, file units, streams, byte order, 64-bit and text helpers, IBM floating point. */
#ifndef QELMATH_QEL_SYSTEM_H
#define QELMATH_QEL_SYSTEM_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Version and system services ---- */
/* Sets the library's id (positive), major and minor version. */
void QEL_DLL_VERSION(int32_t* id, int32_t* major, int32_t* minor);
/* Runs the command (its first 255 characters, ended early by a NUL) through the
 * command interpreter: 0 when it reports success, -1 otherwise. */
int32_t FSYSTEM(const char* command, int32_t command_len);
/* Searches the folders of PATH for the file and stores its full path, cut to the found
 * text's length: returns the stored length, 0 when not found. */
int32_t FINDFILEINPATH(const char* name, int32_t name_len, char* found, int32_t found_len);

/* ---- Byte order and binary values ----
 * No bounds are checked: the caller's buffers hold the offset plus the byte count. */
void CPYBYT(const void* source, void* destination);
void REVBYT2(void* value);
void REVBYT4(void* value);
void REVBYT(void* value);
void REVBYT8(void* value);
void CHREVARR2(const int32_t* count, void* values);
void CHREVARR4(const int32_t* count, void* values);
void CHREVARR(const int32_t* count, void* values);
void CHREVARR8(const int32_t* count, void* values);
int16_t REVI2(const void* value);
int32_t REVI4(const void* value);
float REVR4(const void* value);
double REVR8(const void* value);
/* offset counts the bytes before the value (0: the buffer's first byte); a negative
 * count takes the bytes in reverse order. BUF2VAL leaves the offset, VAL2BUF advances it. */
void BUF2VAL(const int32_t* offset, const void* buffer, const int32_t* count, void* value);
void VAL2BUF(int32_t* offset, void* buffer, const int32_t* count, const void* value);
/* order 1: most significant byte first; anything else: least significant first. */
double DECODE_VULCAN_BINARY(const char* bytes, int32_t bytes_len, const int32_t* order);

#ifdef __cplusplus
}
#endif

#endif
