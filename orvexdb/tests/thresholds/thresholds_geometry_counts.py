#!/usr/bin/env python3
"""Expected counts of the coupling and distance thresholds over the generated
500-reading fixture of thresholds_geometry_rules_test.cpp, computed apart from the
program (numpy when installed, plain Python otherwise) to check its engine."""
import math
import struct

try:
    import numpy as np
except ImportError:
    np = None

MISSING = -99999.0


def single(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def fixture():
    state = 12345

    def draw():
        nonlocal state
        state = (state * 1103515245 + 12345) % 2147483648
        return (state % 40001) / 100.0 - 200.0

    rows = []
    for i in range(500):
        local = [draw() for _ in range(8)]  # C1 x y, C2 x y, P1 x y, P2 x y
        mapped = [v * 1.5 + 1000.0 if k % 2 == 0 else v * 0.5 - 300.0 for k, v in enumerate(local)]
        kind = i % 10
        for c in (local, mapped):
            if kind == 0:  # C2 missing
                c[2] = c[3] = MISSING
            elif kind == 1:  # C2 0.009 from C1 in the sum of differences
                c[2], c[3] = c[0] + 0.005, c[1] + 0.004
            elif kind == 2:  # P1 missing
                c[4] = c[5] = MISSING
            elif kind == 3:  # P2 on C1
                c[6], c[7] = c[0], c[1]
            elif kind == 4:  # both poles
                c[2] = c[3] = MISSING
                c[4] = c[5] = MISSING
        rows.append((local, mapped))
    return rows


def dist(c, a, b):
    return math.sqrt((c[2 * a] - c[2 * b]) ** 2 + (c[2 * a + 1] - c[2 * b + 1]) ** 2)


C1, C2, P1, P2 = 0, 1, 2, 3


def coupling(c):
    tx_pole = abs(c[0] - c[2]) + abs(c[1] - c[3]) < 0.01 or abs(c[2] - MISSING) < 1
    rx_pole = abs(c[4] - c[6]) + abs(c[5] - c[7]) < 0.01 or abs(c[4] - MISSING) < 1
    if tx_pole and rx_pole:
        return 100.0 if dist(c, C1, P2) > 0 else -1.0
    if tx_pole or rx_pole:
        ra = dist(c, C1, P2)
        rb = dist(c, C1, P1) if tx_pole else dist(c, C2, P2)
        return abs(1 / ra - 1 / rb) * min(ra, rb) * 100 if ra > 0 and rb > 0 else -1.0
    d = [dist(c, C1, P2), dist(c, C1, P1), dist(c, C2, P2), dist(c, C2, P1)]
    if min(d) <= 0:
        return -1.0
    return abs(1 / d[0] - 1 / d[1] - 1 / d[2] + 1 / d[3]) * min(d) * 100


def shortest(c):
    return min(dist(c, a, b) for a in (C1, C2) for b in (P1, P2))


def main():
    rows = fixture()
    for coord in (0, 1):
        values = [coupling(r[coord]) for r in rows]
        for thresh in (1.0, 5.0, 20.0, 50.0):
            if np is not None:
                n = int(np.sum(np.array(values, dtype=np.float32) < np.float32(thresh)))
            else:
                n = sum(1 for v in values if single(v) < single(thresh))
            print(f"coupling iCoord {coord} thresh {thresh:g}: {n}")
    for coord in (0, 1):
        values = [shortest(r[coord]) for r in rows]
        for thresh in (20.0, 80.0, 150.0):
            for test in (0, 1):
                s = [single(v) for v in values]
                n = sum(1 for v in s if (v > thresh if test == 1 else v < thresh))
                print(f"distance iCoord {coord} thresh {thresh:g} iTest {test}: {n}")


if __name__ == "__main__":
    main()
