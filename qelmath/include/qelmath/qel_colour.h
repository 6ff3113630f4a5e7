/* Exported routines: colour schemes, colour models, image writers, grid rendering, shading
 * derivatives. */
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
void READ_RASTER_HEADER(int32_t* unit, int32_t* kind, const int32_t* ncols, const int32_t* nrows,
                        int32_t* status);

/* Grid work file to a BMP or GeoTIFF image through a palette of NPAL colours (IPAL is
 * 256 x 3). MAPMODE 2/-2 equalise through HIST (4096 levels), 3/-3 logarithmic; ZMIN >=
 * ZMAX on entry takes the grid's range and returns it. BITS 8 writes palette indices. */
void GRID_TO_BMP(const char* gridfile, int32_t gridfile_len, const char* imagefile,
                 int32_t imagefile_len, const int32_t* dummysel, const int32_t* invert,
                 const int32_t* mapmode, float* zmin, float* zmax, const int32_t* hist,
                 const int32_t* npal, const int32_t* ipal, const int32_t* bits, const int32_t* epsg,
                 const int32_t* spare, int32_t* status);

/* True-colour image coloured from a user colour table (NCOLT colours) or the palette. */
void GRIDCOLTAB_TO_BMP(const char* gridfile, int32_t gridfile_len, const char* imagefile,
                       int32_t imagefile_len, const int32_t* dummysel, const int32_t* invert,
                       const int32_t* mapmode, float* zmin, float* zmax, const int32_t* hist,
                       const int32_t* npal, const int32_t* ipal, const int32_t* ncolt,
                       const float* table, const int32_t* epsg, const int32_t* spare,
                       int32_t* status);

/* Colour (0..255) that GRIDCOLTAB_TO_BMP gives one value; STATUS -1 when ZMIN >= ZMAX. */
void GRIDVAL_TO_COLOUR(const float* value, const int32_t* invert, const int32_t* mapmode,
                       const float* zmin, const float* zmax, const int32_t* hist,
                       const int32_t* npal, const int32_t* ipal, const int32_t* ncolt,
                       const float* table, int32_t* r, int32_t* g, int32_t* b, int32_t* status);

/* Sun-shaded relief image from a grid and its shading-derivative file: light towards
 * (SX, SY, SZ), shade C0..C1 mapped to 0..1, TILT the 64 sines of the slope codes. */
void GRIDSUN_TO_BMP(const char* gridfile, int32_t gridfile_len, const char* sunfile,
                    int32_t sunfile_len, const char* imagefile, int32_t imagefile_len,
                    const int32_t* dummysel, const int32_t* invert, const int32_t* mapmode,
                    float* zmin, float* zmax, const int32_t* hist, const int32_t* npal,
                    const int32_t* ipal, const int32_t* ncolt, const float* table, const float* sx,
                    const float* sy, const float* sz, const float* c0, const float* c1,
                    const float* tilt, const int32_t* bits, const int32_t* epsg,
                    const int32_t* spare, int32_t* status);

/* Shading-derivative file of a Geosoft work grid (IHDR/DHDR as the header reader fills
 * them); ISTAT 0, or -1 with no file written. GRDDRVS takes the header in single precision. */
void GRDDRV(const char* infile, int32_t infile_len, const int32_t* ihdr, const double* dhdr,
            const char* outfile, int32_t outfile_len, int32_t* istat);
void GRDDRVS(const char* infile, int32_t infile_len, const int32_t* ihdr, const float* shdr,
             const char* outfile, int32_t outfile_len, int32_t* istat);

#ifdef __cplusplus
}
#endif

#endif
