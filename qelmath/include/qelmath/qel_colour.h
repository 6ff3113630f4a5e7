/* Exported routines: colour schemes, colour models, image writers, grid rendering, shading derivatives. */
#ifndef QELMATH_QEL_COLOUR_H
#define QELMATH_QEL_COLOUR_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Colour of a value 0..1 in a colour scheme (R, G, B 0..1). V below -1 is black,
 * -1..0 white. TABLE is a 4096 x 3 user colour table of NCOL colours. */
void CLCRGB(const float* v, const float* shade, const float* expo, const int32_t* ischeme,
            const int32_t* ncol, const float* table, float* r, float* g, float* b);

/* 256 x 3 integer palette of a scheme: row 1 white, row 2 black, then the colours.
 * NPAL in: colour count for schemes without a fixed one; out: entries used. */
void COLORMAP(const int32_t* ischeme, const float* azimuth, const float* elevation,
              const int32_t* icolours, const int32_t* ncol, const float* table, int32_t* npal,
              int32_t* ipal);

/* Hue (sextants), saturation, lightness. */
void RGBHSL(const float* r, const float* g, const float* b, float* h, float* s, float* l);
void HSLRGB(const float* h, const float* s, const float* l, float* r, float* g, float* b);
/* Angle, radius and intensity about the grey axis; RGBHSV clamps R, G, B in place. */
void RGBHSV(float* r, float* g, float* b, float* h, float* s, float* v);
void HSVRGB(const float* h, const float* s, const float* v, float* r, float* g, float* b);

/* Positions an open BMP or TIFF unit at its first pixel byte (KIND -1 BMP, 0 TIFF);
 * an unusable file is closed and UNIT set to 0; STATUS -1 for a compressed TIFF. */
void READ_RASTER_HEADER(int32_t* unit, int32_t* kind, const int32_t* ncols,
                        const int32_t* nrows, int32_t* status);

#ifdef __cplusplus
}
#endif

#endif
