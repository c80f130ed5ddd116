#!/usr/bin/python3
"""An independent reading of a DXF drawing, for the real-drawings test.

Prints one line per figure that the drawing reader makes of the model space:
LINE, CIRCLE, ARC, ELLIPSE, LWPOLYLINE, POLYLINE (not the meshes) and SPLINE,
read with ezdxf (Debian's python3-ezdxf), flattened finely and seen from
above (world X and Y, in drawing units):

    figure <type> <closed 0|1> <fit-only 0|1> <min x> <min y> <max x> <max y>

A first line "ltscale <value>" gives the header's $LTSCALE (1 without one).
A line "error <text>" tells that ezdxf could not read the file.
"""
import sys

import ezdxf
from ezdxf import path as ezpath
from ezdxf import recover

KINDS = ("LINE", "CIRCLE", "ARC", "ELLIPSE", "LWPOLYLINE", "POLYLINE", "SPLINE")
FLATTEN = 1e-4  # drawing units: far below the reader's tolerance in any unit
CLOSE = 1e-4


def points_of(e):
    kind = e.dxftype()
    if kind == "LINE":
        return [e.dxf.start, e.dxf.end]
    if kind == "POLYLINE" and e.dxf.flags & 4:
        # A spline-fit polyline: the vertices computed on the curve.
        pts = [v.dxf.location for v in e.vertices if v.dxf.flags & 8]
        if pts and not e.is_3d_polyline:
            ocs = e.ocs()
            pts = list(ocs.points_to_wcs(pts))
        return pts
    p = ezpath.make_path(e)
    return list(p.flattening(FLATTEN)) if len(p) else [p.start]


def closed_of(e, pts):
    kind = e.dxftype()
    if kind in ("LWPOLYLINE", "POLYLINE") and e.dxf.flags & 1:
        return True
    if kind == "SPLINE" and e.dxf.flags & 3:
        return True
    if kind == "CIRCLE":
        return True
    if kind == "LINE" or len(pts) < 3:
        return False
    # Ends closer than a ten-thousandth of a drawing unit meet (a full
    # ellipse written with its end parameter to six decimals of two pi).
    a, b = pts[0], pts[-1]
    return abs(a.x - b.x) <= CLOSE and abs(a.y - b.y) <= CLOSE


def main():
    try:
        # The recovering loader: real files are often not quite to the format.
        doc, _ = recover.readfile(sys.argv[1])
    except Exception as exc:  # the test reports it
        print("error", str(exc).replace("\n", " "))
        return
    print("ltscale", doc.header.get("$LTSCALE", 1.0))
    for e in doc.modelspace():
        kind = e.dxftype()
        if kind not in KINDS:
            continue
        if kind == "POLYLINE" and (e.is_poly_face_mesh or e.is_polygon_mesh):
            continue
        try:
            pts = points_of(e)
        except Exception as exc:
            print("error", kind, str(exc).replace("\n", " "))
            continue
        if not pts:
            continue
        fit_only = kind == "SPLINE" and e.control_point_count() == 0
        xs = [p.x for p in pts]
        ys = [p.y for p in pts]
        print("figure", kind, int(closed_of(e, pts)), int(fit_only),
              repr(min(xs)), repr(min(ys)), repr(max(xs)), repr(max(ys)))


if __name__ == "__main__":
    main()
