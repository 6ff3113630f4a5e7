#!/usr/bin/env python3
"""Reads an R2 inversion's "R2.in" (an inverse run on a quadrilateral mesh) and its
"protocol.dat" as the R2 program reads them, apart from the program that wrote them:
list-directed, each read starting on a new line and taking as many values as it needs
over as many lines as it takes, the rest of its last line left unread.

    r2_input_reader.py R2.in protocol.dat

Prints what it read, one item a line; exits 1 naming the first thing R2 could not read
or that does not fit the mesh (an electrode off the mesh, a measurement naming an
electrode that is not listed, ...)."""
import math
import sys


class Unreadable(Exception):
    pass


class ListDirected:
    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        if data and not data.endswith(b"\r\n"):
            raise Unreadable(f"{path}: the last line has no CR LF")
        text = data.decode("ascii")
        self.path = path
        self.lines = text.split("\r\n")[:-1] if text else []
        if any("\n" in line or "\r" in line for line in self.lines):
            raise Unreadable(f"{path}: a line ends other than in CR LF")
        self.at = 0

    def record(self):
        if self.at >= len(self.lines):
            raise Unreadable(f"{self.path}: the file ends early")
        self.at += 1
        return self.lines[self.at - 1]

    def read(self, kinds):
        values = []
        while len(values) < len(kinds):
            tokens = self.record().replace(",", " ").split()
            for token in tokens:
                if len(values) == len(kinds):
                    break
                kind = kinds[len(values)]
                try:
                    value = kind(token)
                except ValueError:
                    raise Unreadable(f"{self.path} line {self.at}: {token!r} is not a {kind.__name__}")
                if kind is float and not math.isfinite(value):
                    raise Unreadable(f"{self.path} line {self.at}: {token!r} is not finite")
                values.append(value)
        return values

    def rest_is_empty(self):
        return all(not line.strip() for line in self.lines[self.at:])


def check(condition, message):
    if not condition:
        raise Unreadable(message)


def read_input(path):
    f = ListDirected(path)
    out = {"title": f.record()}
    job_type, mesh_type, flux_type, singular_type, res_matrix = f.read([int, int, float, int, int])
    check(job_type == 1, "job_type is not 1 (inverse)")
    check(mesh_type == 4, "mesh_type is not 4 (quadrilateral)")
    numnp_x, numnp_y = f.read([int, int])
    check(numnp_x >= 2 and numnp_y >= 2, "a mesh needs two nodes each way")
    xx = f.read([float] * numnp_x)
    topog = f.read([float] * numnp_x)
    yy = f.read([float] * numnp_y)
    check(all(a < b for a, b in zip(xx, xx[1:])), "x nodes do not increase")
    check(yy[0] == 0 and all(a < b for a, b in zip(yy, yy[1:])), "depth nodes do not run down from 0")
    (num_regions,) = f.read([int])
    cells = (numnp_x - 1) * (numnp_y - 1)
    covered = 0
    for _ in range(num_regions):
        elem_1, elem_2, value = f.read([int, int, float])
        check(1 <= elem_1 <= elem_2 <= cells, f"region {elem_1}-{elem_2} is not within 1-{cells}")
        check(value > 0, "a region's resistivity is not above 0")
        covered += elem_2 - elem_1 + 1
    check(covered == cells, f"the regions cover {covered} of {cells} cells")
    patch_x, patch_z = f.read([int, int])
    check((numnp_x - 1) % patch_x == 0 and (numnp_y - 1) % patch_z == 0,
          "the patches do not divide the mesh")
    (inverse_type,) = f.read([int])
    data_type, reg_mode = f.read([int, int])
    tolerance, max_iterations, error_mod, alpha_aniso, alpha_s = f.read([float, int, int, float, float])
    a_wgt, b_wgt, rho_min, rho_max = f.read([float, float, float, float])
    check(0 <= rho_min < rho_max, "rho_min is not below rho_max")
    (num_poly,) = f.read([int])
    poly = [tuple(f.read([float, float])) for _ in range(num_poly)]
    check(poly[0] == poly[-1], "the polygon is not closed")
    for x, y in poly:
        check(xx[0] <= x <= xx[-1] and yy[0] <= y <= yy[-1], "the polygon leaves the mesh")
    (num_electrodes,) = f.read([int])
    electrodes = []
    for k in range(1, num_electrodes + 1):
        j, column, row = f.read([int, int, int])
        check(j == k, f"electrode {j} stands where {k} should")
        check(1 <= column <= numnp_x and 1 <= row <= numnp_y, f"electrode {k} is off the mesh")
        electrodes.append((column, row))
    check(len(set(electrodes)) == len(electrodes), "two electrodes share a node")
    check(f.rest_is_empty(), f"{path}: text after the electrodes")
    out.update(numnp_x=numnp_x, numnp_y=numnp_y, cells=cells, rho_min=rho_min, rho_max=rho_max,
               topography=sorted(set(topog)), electrodes=[(xx[c - 1], yy[r - 1]) for c, r in electrodes],
               patches=(patch_x, patch_z), inverse=(inverse_type, data_type, reg_mode))
    return out


def read_protocol(path, num_electrodes):
    f = ListDirected(path)
    (count,) = f.read([int])
    measurements = []
    for k in range(1, count + 1):
        j, p_plus, p_minus, c_plus, c_minus, resistance = f.read([int, int, int, int, int, float])
        check(j == k, f"measurement {j} stands where {k} should")
        for e in (p_plus, p_minus, c_plus, c_minus):
            check(1 <= e <= num_electrodes, f"measurement {k} names electrode {e}")
        check(p_plus != p_minus and c_plus != c_minus, f"measurement {k} has a pole")
        measurements.append((c_plus, c_minus, p_plus, p_minus, resistance))
    check(f.rest_is_empty(), f"{path}: text after the measurements")
    return measurements


def main(argv):
    try:
        mesh = read_input(argv[1])
        measurements = read_protocol(argv[2], len(mesh["electrodes"]))
    except (Unreadable, OSError, UnicodeDecodeError) as e:
        print(f"unreadable: {e}")
        return 1
    print(f"mesh {mesh['numnp_x']} x {mesh['numnp_y']} nodes, {mesh['cells']} cells")
    print(f"rho {mesh['rho_min']:g} to {mesh['rho_max']:g}")
    print("topography " + " ".join(f"{t:g}" for t in mesh["topography"]))
    for k, (x, depth) in enumerate(mesh["electrodes"], start=1):
        print(f"electrode {k} at x {x:g} depth {depth:g}")
    for c_plus, c_minus, p_plus, p_minus, resistance in measurements:
        print(f"C {c_plus} {c_minus} P {p_plus} {p_minus} R {resistance!r}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
