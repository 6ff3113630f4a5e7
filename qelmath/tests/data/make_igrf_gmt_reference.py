#!/usr/bin/env python3
"""Writes the reference-field values of an independent program, `gmt mgd77magref`, that the
refield tests compare with (run once where gmt is installed; the outputs are kept here).

igrf_gmt_points.txt: 300 random geodetic points and dates 1900.0-2025.0, one line each:
lon lat alt_km date X Y Z F (nT; X north, Y east, Z down).
igrf_gmt_geocentric.txt: geocentric points on 1 January 1990 at 1.0, 1.1 and 2.0 reference
radii (6371.2 km), one line each: r_re colat_rad lon_rad X Y Z (nT).
"""
import math
import os
import random
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
REFERENCE_RADIUS_KM = 6371.2


def magref(records, extra):
    text = ''.join(' '.join(f'{v:.10g}' for v in r) + '\n' for r in records)
    out = subprocess.run(['gmt', 'mgd77magref', '-A+y', *extra, '--FORMAT_FLOAT_OUT=%.6f'],
                         input=text, capture_output=True, text=True, check=True).stdout
    rows = [line.split() for line in out.splitlines() if line.strip()]
    if len(rows) != len(records):
        raise SystemExit(f'gmt gave {len(rows)} lines for {len(records)} points')
    return rows


def version():
    return subprocess.run(['gmt', '--version'], capture_output=True, text=True,
                          check=True).stdout.strip()


def points():
    rng = random.Random(20261217)
    records = []
    for _ in range(300):
        lon = round(rng.uniform(-180.0, 180.0), 4)
        lat = round(rng.uniform(-89.5, 89.5), 4)
        alt = round(rng.uniform(0.0, 400.0), 3)
        date = round(rng.uniform(1900.0, 2025.0), 4)
        records.append((lon, lat, alt, date))
    rows = magref(records, ['-Fxyzt/0'])
    with open(os.path.join(HERE, 'igrf_gmt_points.txt'), 'w', encoding='ascii') as f:
        f.write(f'# gmt {version()} mgd77magref -A+y -Fxyzt/0 (geodetic): '
                'lon lat alt_km date X Y Z F\n')
        for r, out in zip(records, rows):
            f.write(' '.join(f'{v:.10g}' for v in r) + ' ' + ' '.join(out) + '\n')


def geocentric():
    records, places = [], []
    for r_re in (1.0, 1.1, 2.0):
        for colat, lon in ((0.7, 1.2), (2.1, -2.5), (1.5, 0.1), (0.05, 3.0), (3.1, -0.4)):
            places.append((r_re, colat, lon))
            records.append((math.degrees(lon), 90.0 - math.degrees(colat),
                            (r_re - 1.0) * REFERENCE_RADIUS_KM, 1990.0))
    rows = magref(records, ['-G', '-Fxyz/0'])
    with open(os.path.join(HERE, 'igrf_gmt_geocentric.txt'), 'w', encoding='ascii') as f:
        f.write(f'# gmt {version()} mgd77magref -A+y -G -Fxyz/0 on 1990.0: '
                'r_re colat_rad lon_rad X Y Z\n')
        for p, out in zip(places, rows):
            f.write(' '.join(f'{v:.10g}' for v in p) + ' ' + ' '.join(out) + '\n')


if __name__ == '__main__':
    points()
    geocentric()
