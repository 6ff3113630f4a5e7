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

/* Older grid renderers writing a bitmap. ILEVEL magnitude 2 equalises through HIST,
 * 3 is logarithmic, negative reverses the colours. GRD2BMP: NBITS 24 true colour, else
 * NPAL palette indices; IHDR slot 13 is the wanted width (set to 0); ZMIN >= ZMAX takes
 * DHDR 14/15 and returns them. The ...S twins take the header in single precision. */
void GRD2BMP(const char* gridfile, int32_t gridfile_len, const char* bmpfile, int32_t bmpfile_len,
             int32_t* ihdr, const double* dhdr, const int32_t* ilevel, float* zmin, float* zmax,
             const int32_t* hist, const int32_t* npal, const int32_t* ipal, const int32_t* nbits,
             int32_t* istat);
void GRD2BMPS(const char* gridfile, int32_t gridfile_len, const char* bmpfile, int32_t bmpfile_len,
              int32_t* ihdr, const float* shdr, const int32_t* ilevel, float* zmin, float* zmax,
              const int32_t* hist, const int32_t* npal, const int32_t* ipal, const int32_t* nbits,
              int32_t* istat);
/* True colour over DHDR 14..15 from the user colour table (NTAB >= 1) or the palette. */
void GRD2BMPCOLTAB(const char* gridfile, int32_t gridfile_len, const char* bmpfile,
                   int32_t bmpfile_len, const int32_t* ihdr, const double* dhdr,
                   const int32_t* ilevel, const int32_t* hist, const int32_t* npal,
                   const int32_t* ipal, const int32_t* ntab, const float* table, int32_t* istat);
void GRD2BMPCOLTABS(const char* gridfile, int32_t gridfile_len, const char* bmpfile,
                    int32_t bmpfile_len, const int32_t* ihdr, const float* shdr,
                    const int32_t* ilevel, const int32_t* hist, const int32_t* npal,
                    const int32_t* ipal, const int32_t* ntab, const float* table, int32_t* istat);
/* Sun-shaded bitmap from a grid and its shading-derivative file; NBITS 8 writes the
 * 15 x 15 shaded palette indices, anything else true colour. ISTAT -1 when C1 = C0. */
void GRDSUN2BMP(const char* gridfile, int32_t gridfile_len, const char* sunfile,
                int32_t sunfile_len, const char* bmpfile, int32_t bmpfile_len, const int32_t* ihdr,
                const double* dhdr, const int32_t* nbits, const int32_t* iflip,
                const int32_t* ilevel, const int32_t* hist, const int32_t* npal,
                const int32_t* ipal, const float* sx, const float* sy, const float* sz,
                const float* c0, const float* c1, const float* sintab, const int32_t* ntab,
                const float* table, int32_t* istat);
void GRDSUN2BMPS(const char* gridfile, int32_t gridfile_len, const char* sunfile,
                 int32_t sunfile_len, const char* bmpfile, int32_t bmpfile_len, const int32_t* ihdr,
                 const float* shdr, const int32_t* nbits, const int32_t* iflip,
                 const int32_t* ilevel, const int32_t* hist, const int32_t* npal,
                 const int32_t* ipal, const float* sx, const float* sy, const float* sz,
                 const float* c0, const float* c1, const float* sintab, const int32_t* ntab,
                 const float* table, int32_t* istat);

/* A window of an 8-bit raster (ER Mapper, PCI, BIL, BIP) as a bitmap (IRAW 0) or raw
 * colour planes (IRAW 1). NCHAN 1 shows the red band through BANDLUT (0..256, 0..4);
 * otherwise colour, with alpha (NCHAN >= 4), BANDLUT (IMAPLUT 2), negative (INEG 2) and
 * the 216-colour cube of CUBEPAL (0..256, 0..3) for NBITS 8. The steps are returned
 * limited. HTEXT holds one 512-character entry per band. */
void RAS2BMP(const int32_t* iraw, const char* rasfile, int32_t rasfile_len, const char* bmpfile,
             int32_t bmpfile_len, const int32_t* ihdr, const double* dhdr, const char* htext,
             int32_t htext_len, const double* xmin, const double* xmax, int32_t* ixstep,
             const double* ymin, const double* ymax, int32_t* iystep, const int32_t* nchan,
             const int32_t* imaplut, const int32_t* bandlut, const int32_t* nbits,
             const int32_t* ineg, const int32_t* npal, const int32_t* cubepal, int32_t* istat);
void RAS2BMPS(const int32_t* iraw, const char* rasfile, int32_t rasfile_len, const char* bmpfile,
              int32_t bmpfile_len, const int32_t* ihdr, const float* shdr, const char* htext,
              int32_t htext_len, const float* xmin, const float* xmax, int32_t* ixstep,
              const float* ymin, const float* ymax, int32_t* iystep, const int32_t* nchan,
              const int32_t* imaplut, const int32_t* bandlut, const int32_t* nbits,
              const int32_t* ineg, const int32_t* npal, const int32_t* cubepal, int32_t* istat);
/* Histograms (4 x 4096 bins, bins 1..254 counted) of the bands of a raster window;
 * ISTAT -1 refused, -2 a window of one column or row. */
void RASHST(const char* rasfile, int32_t rasfile_len, const int32_t* ihdr, const double* dhdr,
            const char* htext, int32_t htext_len, int32_t* bandhist, const double* xmin,
            const double* xmax, const double* ymin, const double* ymax, int32_t* istat);
void RASHSTS(const char* rasfile, int32_t rasfile_len, const int32_t* ihdr, const float* shdr,
             const char* htext, int32_t htext_len, int32_t* bandhist, const float* xmin,
             const float* xmax, const float* ymin, const float* ymax, int32_t* istat);

/* Merges NIMG georeferenced bitmaps into one 24-bit bitmap W x H over the window with
 * north edge YTOP, west edge XW (given twice) and cells DX x DY. Per-image arrays are
 * indexed from 1 with index 0 unused: GEO (7 per image), DIM (3), OFF, STRIDE, PIXKIND
 * (1 = 8-bit), UNIT, CUR (0 before the first call), PALS (0..256, 0..3). White is
 * transparent; the first image wins. NAMES: each name ended by a carriage return.
 * MRGBMPS takes the window in single precision. No status. */
void MRGBMP(const void* unused1, const int32_t* w, const int32_t* h, const double* unused4,
            const double* dy, const double* xw_place, const double* unused7, const double* unused8,
            const double* ytop, const float* geo, const int32_t* dim, const int32_t* off,
            const void* unused13, const int32_t* stride, const int32_t* pixkind, int32_t* unit,
            int32_t* cur, const int32_t* nimg, const int32_t* rowbytes, const int32_t* greytab,
            const int32_t* unused21, const int32_t* pals, const int32_t* icolour,
            const double* xw_map, const double* dx, int32_t* lastcol, const int32_t* istyle,
            const char* names, int32_t names_len, const char* bmpfile, int32_t bmpfile_len,
            const void* unused30);
void MRGBMPS(const void* unused1, const int32_t* w, const int32_t* h, const float* unused4,
             const float* dy, const float* xw_place, const float* unused7, const float* unused8,
             const float* ytop, const float* geo, const int32_t* dim, const int32_t* off,
             const void* unused13, const int32_t* stride, const int32_t* pixkind, int32_t* unit,
             int32_t* cur, const int32_t* nimg, const int32_t* rowbytes, const int32_t* greytab,
             const int32_t* unused21, const int32_t* pals, const int32_t* icolour,
             const float* xw_map, const float* dx, int32_t* lastcol, const int32_t* istyle,
             const char* names, int32_t names_len, const char* bmpfile, int32_t bmpfile_len,
             const void* unused30);

/* Copies the built-in stroke font (5052 bytes: the glyphs of characters 32..126 in code
 * order as pen bytes, then zeros) into FONTBUF. */
void FONTDEF(uint8_t* fontbuf);

/* Composes up to four grid work files (names each ended by a carriage return in
 * GRIDFILES; shading-derivative files in SUNFILES for modes 4, 5 and 12) row by row into a
 * BMP or GeoTIFF: MODE 3 class map, 4 shaded relief, 5/12 sun-shaded colour, 6 bivariate
 * (slots 1 and 4), 7 red-green-blue composite (slots 1-3, intensity slot 4), any other
 * layered single variable. Arrays: SLOTUSE, COLOFF, ROWOFF, INVERT, MAPMODE, ZOFF (4);
 * ZMIN, ZMAX, DZ (5); HIST 4096 x 5; IPAL 256 x 3; TABLE 4096 x 3; TILT 64. */
void IMAGE_TO_BMP(const char* gridfiles, int32_t gridfiles_len, const char* sunfiles,
                  int32_t sunfiles_len, const char* imagefile, int32_t imagefile_len,
                  const int32_t* ncols, const int32_t* nrows, const int32_t* colstep,
                  const int32_t* rowstep, const int32_t* slotuse, const int32_t* coloff,
                  const int32_t* rowoff, const int32_t* unused14, const int32_t* dummysel,
                  const int32_t* invert, const int32_t* npal, const int32_t* ipal,
                  const int32_t* ncolt, const float* table, const int32_t* mode,
                  const int32_t* keep, const int32_t* style, const float* smin, const float* smax,
                  const int32_t* mapmode, const float* zmin, const float* zmax, const int32_t* hist,
                  const float* dz, const float* zoff, const float* sx, const float* sy,
                  const float* sz, const float* c0, const float* c1, const float* tilt,
                  const int32_t* bits, const int32_t* epsg, const int32_t* spare, int32_t* status);
/* The older composer: writes the pixel rows into an existing BMP from the pixel-data
 * offset in its header, with the grid headers (IHDR 17 x 4, DHDR 22 x 4) from the caller.
 * IMG2BMPS takes the headers in single precision. */
void IMG2BMP(const int32_t* mode, const int32_t* keep, const int32_t* style, const void* unused4,
             const void* unused5, const int32_t* dummysel, const float* sx, const float* sy,
             const float* sz, const float* c0, const float* c1, const float* tilt,
             const int32_t* bits, const int32_t* invert, const int32_t* npal, const void* unused16,
             const int32_t* indexed, const int32_t* ncolt, const float* table,
             const int32_t* slotuse, const char* gridfiles, int32_t gridfiles_len,
             const char* sunfiles, int32_t sunfiles_len, const int32_t* ihdr, const double* dhdr,
             const int32_t* ncols, const int32_t* nrows, const int32_t* colstep,
             const int32_t* rowstep, const int32_t* coloff, const int32_t* rowoff,
             const void* unused33, const int32_t* mapmode, const int32_t* hist, const float* dz,
             const float* zmin, const float* zmax, const float* zoff, const char* imagefile,
             int32_t imagefile_len, int32_t* status);
void IMG2BMPS(const int32_t* mode, const int32_t* keep, const int32_t* style, const void* unused4,
              const void* unused5, const int32_t* dummysel, const float* sx, const float* sy,
              const float* sz, const float* c0, const float* c1, const float* tilt,
              const int32_t* bits, const int32_t* invert, const int32_t* npal, const void* unused16,
              const int32_t* indexed, const int32_t* ncolt, const float* table,
              const int32_t* slotuse, const char* gridfiles, int32_t gridfiles_len,
              const char* sunfiles, int32_t sunfiles_len, const int32_t* ihdr, const float* shdr,
              const int32_t* ncols, const int32_t* nrows, const int32_t* colstep,
              const int32_t* rowstep, const int32_t* coloff, const int32_t* rowoff,
              const void* unused33, const int32_t* mapmode, const int32_t* hist, const float* dz,
              const float* zmin, const float* zmax, const float* zoff, const char* imagefile,
              int32_t imagefile_len, int32_t* status);

#ifdef __cplusplus
}
#endif

#endif
