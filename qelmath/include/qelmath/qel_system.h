/* Exported routines: calling convention, file units, streams, byte order, 64-bit and text helpers,
 * IBM floating point. */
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
void OPENBUFF(const char* name, int32_t name_len, int32_t* unit, int32_t* position, int32_t* block,
              int32_t* status);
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

/* ---- 64-bit integers and texts ----
 * A 64-bit value as a pair of words: high (signed) then low (unsigned bits). The A forms
 * take int64_t values. All arithmetic wraps modulo 2^64; division by zero gives 0. */
void ADDI8(const int32_t* a_high, const int32_t* a_low, const int32_t* b_high, const int32_t* b_low,
           int32_t* c_high, int32_t* c_low);
void ADDI8A(const int64_t* a, const int64_t* b, int64_t* c);
void SUBTRACTI8(const int32_t* a_high, const int32_t* a_low, const int32_t* b_high,
                const int32_t* b_low, int32_t* c_high, int32_t* c_low);
void SUBTRACTI8A(const int64_t* a, const int64_t* b, int64_t* c);
void MULTIPLYI8(const int32_t* a_high, const int32_t* a_low, const int32_t* b_high,
                const int32_t* b_low, int32_t* c_high, int32_t* c_low);
void MULTIPLYI8A(const int64_t* a, const int64_t* b, int64_t* c);
void DIVIDEI8(const int32_t* a_high, const int32_t* a_low, const int32_t* b_high,
              const int32_t* b_low, int32_t* c_high, int32_t* c_low);
void DIVIDEI8A(const int64_t* a, const int64_t* b, int64_t* c);
/* -1, 0 or 1 as a is below, equal to or above b. */
int32_t COMPAREI8(const int32_t* a_high, const int32_t* a_low, const int32_t* b_high,
                  const int32_t* b_low);
int32_t COMPAREI8A(const int64_t* a, const int64_t* b);
/* The value as decimal digits and as a size ("1.50 KB", "1023 bytes"); "*" where a
 * text does not fit, and as the size of a negative value. */
void ENCODEI8(const int32_t* value_high, const int32_t* value_low, char* decimal,
              int32_t decimal_len, char* size, int32_t size_len);
void ENCODEI8A(const int64_t* value, char* decimal, int32_t decimal_len, char* size,
               int32_t size_len);
/* Position of the last character that is neither blank nor NUL (0 if none). */
void FTAIL(const char* text, int32_t text_len, int32_t* length);
/* NULs to blanks, leading blanks removed; returns (and sets) the trimmed length. */
int32_t FTRIM(char* text, int32_t text_len, int32_t* length);
void FUPPER(char* text, int32_t text_len, const int32_t* count);
/* Read count numbers from fields separated by blanks or commas; status -1 when a field
 * cannot be read or there are too few, otherwise left as it was. */
void PARSE_R8_LIST(const char* text, int32_t text_len, double* values, const int32_t* count,
                   int32_t* status);
void PARSE_R4_LIST(const char* text, int32_t text_len, float* values, const int32_t* count,
                   int32_t* status);
void PARSE_I4_LIST(const char* text, int32_t text_len, int32_t* values, const int32_t* count,
                   int32_t* status);
/* Copies fields into an array of texts of field_len characters each. count > 0: that
 * many (status 0 when all were found); count 0: all, and count is set to their number. */
void SPLIT_TEXT_FIELDS(const char* text, int32_t text_len, char* fields, int32_t field_len,
                       int32_t* count, int32_t* status);
/* Reads the first field as a real and removes it and its separator from the text. */
void POP_REAL_FIELD(char* text, int32_t text_len, float* value);
/* Blanks LF and CR within the first count characters; returns the position of the first
 * CR after count, 0 when there is none. */
int32_t BLANK_LINE_ENDS(char* text, int32_t text_len, const int32_t* count);
/* Both return the trimmed length of the text they write ("*" when it does not fit). */
int32_t FORMAT_INTEGER_TEXT(const int32_t* value, char* text, int32_t text_len);
int32_t FORMAT_REAL_TEXT(const float* value, const int32_t* width, const int32_t* decimals,
                         char* text, int32_t text_len);

/* ---- IBM floating point and SEG-Y traces ----
 * IBM words are 4 bytes in file order (sign and exponent byte first). */
void IBMTOSINGLE(const int32_t* count, const void* ibm, float* values);
void SINGLETOIBM(const int32_t* count, const float* values, void* ibm);
void SINGLETOIBM_OLD(const int32_t* count, const float* values, void* ibm);
/* Reads traces of samples_per_trace samples into values or values16 (samples x traces)
 * and each trace's minimum and maximum into ranges (2 x traces). The status is set only
 * on failure (preset it to 0): -1 fewer than 2 traces or samples, -2 no memory, -3 a
 * bad position, -4 the file cannot be opened, -1000 - k when the file ends after k whole
 * traces. */
void READ_SEGY_TRACES(const char* name, int32_t name_len, const int32_t* format,
                      const int32_t* output_type, const int32_t* start, const int32_t* extra_skip,
                      const int32_t* before, const int32_t* after, const int32_t* samples_per_trace,
                      const int32_t* traces, float* values, int16_t* values16, float* ranges,
                      int32_t* status);

#ifdef __cplusplus
}
#endif

#endif
