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

/* ---- File units and block-buffered streams ----
 * A stream's unit, position word, block word and buffer (at least 4096 bytes) belong to
 * the caller and are passed to every call. Stream files are whole 4096-byte blocks. */
/* status 0, or the open's failure code negated; the file is created when missing. */
void OPENBUFF(const char* name, int32_t name_len, int32_t* unit, int32_t* position,
              int32_t* block, int32_t* status);
/* status 0; -1 for a count of 0 or less; -2 when a block cannot be written. */
void PUTBUF(const int32_t* count, const void* source, const int32_t* unit, int32_t* position,
            int32_t* block, void* buffer, int32_t* status);
/* status 0; -1 at the end of the file; a positive code for another read failure, after
 * which the state is as before the failed block so that a new call retries it. */
void GETBUF(const int32_t* count, void* destination, const int32_t* unit, int32_t* position,
            int32_t* block, void* buffer, int32_t* status);
void CLOSBUFF(const int32_t* unit, int32_t* position, int32_t* block, void* buffer);
/* The unit's current byte offset from the start of the file; -1 when not open. */
int32_t GETBUFFPOS(const int32_t* unit, const int32_t* unused);
/* offset is 0-based; status 0, or -1 when the unit is not open or the offset negative. */
void SETBUFFPOS(const int32_t* unit, const int32_t* offset, int32_t* status);
void RDPLTVEC(int32_t* offset, const void* buffer, const int32_t* order, const int32_t* count,
              float* x, float* y, int32_t* code, int32_t* stored);
/* The unit the existing file was opened on, -1 when it does not exist or cannot be opened. */
int32_t FOPEN(const char* name, int32_t name_len, const int32_t* unused);
/* Creates the file (an existing one is emptied) on unit 0: 0, or -1 on failure. */
int32_t FCREAT(const char* name, int32_t name_len, const int32_t* unused);
int32_t FCLOSE(const int32_t* unit);
/* Line ends of a text file: 0 CR LF, 1 LF, 2 CR, -1 none, mixed or unreadable. */
int32_t ISFILEUNIX(const char* name, int32_t name_len);
void RDLINE(const int32_t* unit, char* line, int32_t line_len, int32_t* count);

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
