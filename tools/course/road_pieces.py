#!/usr/bin/env python3
"""Writes the mine roads' piece templates (Course/Road, RoadLeft, RoadRight, RoadStart, RoadEnd)
into a template folder. Straight pieces run ROAD_SIZE along +z from their origin; a turn is a square-cut corner that
reaches ROAD_TURN_SIZE ahead and to its side. Every floor is a box with its top at the same
height, so that the ball rolls from piece to piece without a bump. Curbs lie on the CourseHazard
layer, which the autopilot keeps away from. Deterministic; standard library only.

    python3 tools/course/road_pieces.py content/templates/Course
"""
import json
import os
import sys

ROAD_SIZE = 4.0
ROAD_TURN_SIZE = 3.0
WIDTH = 4.4          # the floor between the curbs
CURB_WIDTH = 0.3
# The curbs' colliders reach further out than their look, so that the autopilot's probe rays,
# 0.6 apart, always meet them (a thin wall between rays reads as a gap to jump).
CURB_REACH = 0.6
CURB_HEIGHT = 0.4    # above the ball's reach when it rolls (a ball climbs steps below its radius)
THICKNESS = 0.4


def r(value):
    return round(value, 4) + 0.0


def box(name, centre, size, rotation_y=0.0, layer=None):
    entry = {"name": name}
    if layer:
        entry["layer"] = layer
    entry["position"] = [r(c) for c in centre]
    if rotation_y:
        entry["rotation"] = [0, r(rotation_y), 0]
    entry["components"] = [{"type": "BoxCollider", "size": [r(s) for s in size]}]
    return entry


def collider(centre, size):
    return {"type": "BoxCollider", "center": [r(c) for c in centre], "size": [r(v) for v in size]}


def straight(name, stripes=()):
    """The floor is the root's own collider and both curbs share one object: few objects per piece."""
    half = WIDTH * 0.5
    children = [
        {"name": "Surface", "position": [0, 0, ROAD_SIZE * 0.5],
         "components": [{"type": "MeshRenderer", "mesh": "course_road", "material": "course_road"}]},
        {"name": "Curbs", "layer": "CourseHazard", "components": [
            collider((-half - CURB_REACH * 0.5, CURB_HEIGHT * 0.5, ROAD_SIZE * 0.5), (CURB_REACH, CURB_HEIGHT, ROAD_SIZE)),
            collider((half + CURB_REACH * 0.5, CURB_HEIGHT * 0.5, ROAD_SIZE * 0.5), (CURB_REACH, CURB_HEIGHT, ROAD_SIZE))]},
    ]
    for i, z in enumerate(stripes):
        children.append({"name": "Stripe %d" % (i + 1), "position": [0, 0.006, z], "scale": [WIDTH, 0.01, 0.35],
                         "components": [{"type": "MeshRenderer", "mesh": "box", "material": "course_road_stripe"}]})
    floor = collider((0, -THICKNESS * 0.5, ROAD_SIZE * 0.5), (WIDTH + 2 * CURB_WIDTH, THICKNESS, ROAD_SIZE))
    return {"name": name, "layer": "Course", "components": [floor], "children": children}


def slab(name, x0, x1, z0, z1, y0, y1, material, layer=None, reach=None):
    """A box from x0..x1, y0..y1, z0..z1 that looks as it collides; `reach` = (dx, dz) widens the
    collider outwards by that much (in units) beyond the look."""
    size = (x1 - x0, y1 - y0, z1 - z0)
    entry = {"name": name}
    if layer:
        entry["layer"] = layer
    entry["position"] = [r((x0 + x1) * 0.5), r((y0 + y1) * 0.5), r((z0 + z1) * 0.5)]
    entry["scale"] = [r(v) for v in size]
    shape = {"type": "BoxCollider"}
    if reach:
        dx, dz = reach
        shape["size"] = [r(1 + abs(dx) / size[0]), 1, r(1 + abs(dz) / size[2])]
        shape["center"] = [r(dx * 0.5 / size[0]), 0, r(dz * 0.5 / size[2])]
    entry["components"] = [{"type": "MeshRenderer", "mesh": "box", "material": material}, shape]
    return entry


def turn(name, towards):
    """A square-cut corner from +z at the origin to `towards` (+1: +x, -1: -x): the square where
    the arriving and the leaving road overlap, curbed on its two outer sides, with a post at the
    inner corner. Mines and gems placed anywhere near its middle lie on it."""
    bend = ROAD_TURN_SIZE
    half = WIDTH * 0.5
    outer = half + CURB_WIDTH
    s = towards  # mirror for the left turn
    def xs(a, b):
        return (min(s * a, s * b), max(s * a, s * b))
    children = []
    fx0, fx1 = xs(-outer, bend)
    children.append(slab("Floor", fx0, fx1, 0.0, bend + outer, -THICKNESS, 0.0, "course_road"))
    cx0, cx1 = xs(-outer, -half)
    children.append(slab("CurbSide", cx0, cx1, 0.0, bend + outer, 0.0, CURB_HEIGHT, "course_road", "CourseHazard",
                         (-s * (CURB_REACH - CURB_WIDTH), 0.0)))
    tx0, tx1 = xs(-half, bend)
    children.append(slab("CurbFar", tx0, tx1, bend + half, bend + outer, 0.0, CURB_HEIGHT, "course_road", "CourseHazard",
                         (0.0, CURB_REACH - CURB_WIDTH)))
    px0, px1 = xs(half, bend)
    children.append(slab("Post", px0, px1, 0.0, bend - half, 0.0, CURB_HEIGHT, "course_road", "CourseHazard"))
    return {"name": name, "layer": "Course", "children": children}


def dump(tree):
    """The template as JSON with one line per child, like the hand-written templates."""
    head = {k: v for k, v in tree.items() if k != "children"}
    lines = ["{"] + ['  %s: %s,' % (json.dumps(k), json.dumps(v)) for k, v in head.items()]
    lines.append('  "children": [')
    children = [json.dumps(c) for c in tree["children"]]
    lines += ["    " + c + ("," if i + 1 < len(children) else "") for i, c in enumerate(children)]
    lines += ["  ]", "}"]
    return "\n".join(lines) + "\n"


def main(folder):
    pieces = {
        "Road": straight("Road"),
        "RoadStart": straight("RoadStart", stripes=(0.35, 0.95)),
        "RoadEnd": straight("RoadEnd", stripes=(ROAD_SIZE - 0.95, ROAD_SIZE - 0.35)),
        "RoadRight": turn("RoadRight", +1),
        "RoadLeft": turn("RoadLeft", -1),
    }
    for name, tree in pieces.items():
        with open(os.path.join(folder, name + ".json"), "w") as out:
            out.write(dump(tree))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: road_pieces.py TEMPLATE_FOLDER")
    main(sys.argv[1])
