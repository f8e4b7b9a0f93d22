#!/usr/bin/env python3
"""Writes the mine roads' piece templates (Course/Road, RoadLeft, RoadRight, RoadStart, RoadEnd)
into a template folder. Straight pieces run ROAD_SIZE along +z from their origin; a turn reaches
ROAD_TURN_SIZE ahead and to its side. Every floor is made of boxes with their tops at the same
height, so that the ball rolls from piece to piece without a bump: one per straight piece, short
overlapping sectors along a turn, as are its curbs. Curbs lie on the CourseHazard layer, which the
autopilot keeps away from. Deterministic; standard library only.

    python3 tools/course/road_pieces.py content/templates/Course
"""
import json
import math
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
ARC_STEPS = 4        # curb boxes per arc of a turn
FLOOR_STEPS = 4      # floor boxes along a turn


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


def turn(name, towards):
    """A quarter turn from +z at the origin to `towards` (+1: +x, -1: -x)."""
    bend = ROAD_TURN_SIZE
    centre_x = towards * bend  # the bend's centre
    outer = WIDTH * 0.5 + CURB_WIDTH
    children = []
    # The visual is the right turn's mesh; the left turn is the same piece driven backwards and
    # turned round, so that its start lies at the origin heading +z.
    if towards > 0:
        children.append({"name": "Surface", "components": [
            {"type": "MeshRenderer", "mesh": "course_road_turn", "material": "course_road"}]})
    else:
        children.append({"name": "Surface", "position": [-bend, 0, bend], "rotation": [0, -90, 0], "components": [
            {"type": "MeshRenderer", "mesh": "course_road_turn", "material": "course_road"}]})
    # The floor: sectors of the ring, each a box from the inner to the outer edge, overlapping
    # their neighbours so that no seam opens at the outer edge.
    inner = bend - outer
    for k in range(FLOOR_STEPS):
        a = (k + 0.5) / FLOOR_STEPS * math.pi * 0.5
        middle = (inner + bend + outer) * 0.5
        x = centre_x - towards * middle * math.cos(a)
        z = middle * math.sin(a)
        length = 2.0 * (bend + outer) * math.tan(math.pi / 4 / FLOOR_STEPS) + 0.02
        children.append(box("Floor %d" % (k + 1), (x, -THICKNESS * 0.5, z), (2 * outer, THICKNESS, length),
                            math.degrees(a) * towards))
    # Curbs: short boxes along the inner and outer arcs.
    for label, radius in (("Inner", bend - WIDTH * 0.5 - CURB_REACH * 0.5), ("Outer", bend + WIDTH * 0.5 + CURB_REACH * 0.5)):
        piece = 2.0 * radius * math.sin(math.pi / 4 / ARC_STEPS) + CURB_REACH * 0.5
        for k in range(ARC_STEPS):
            a = (k + 0.5) / ARC_STEPS * math.pi * 0.5
            x = centre_x - towards * radius * math.cos(a)
            z = radius * math.sin(a)
            heading = math.degrees(a) * towards  # the road's heading there, degrees about y
            children.append(box("Curb%s %d" % (label, k + 1), (x, CURB_HEIGHT * 0.5, z), (CURB_REACH, CURB_HEIGHT, piece), heading,
                                layer="CourseHazard"))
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
