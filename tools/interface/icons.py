# Draws the interface icons as anti-aliased PNGs (signed distances per pixel, no libraries).
import math, sys, os

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drawing import *

out = sys.argv[1]
S = 128
icons = {
    'pause': [(union(box(46, 64, 12, 34, 8), box(82, 64, 12, 34, 8)), W)],
    'play': [(poly([(42, 28), (42, 100), (100, 64)], 6), W)],
    'retry': [(union(ring(64, 64, 36, 9, math.radians(40), math.radians(330)), poly([(80, 20), (110, 30), (88, 58)], 3)), W)],
    'home': [(minus(union(poly([(64, 18), (112, 60), (16, 60)], 5), box(64, 84, 32, 26, 5)), box(64, 98, 9, 16, 3)), W)],
    'arrow_left': [(union(seg(80, 24, 40, 64, 11), seg(40, 64, 80, 104, 11)), W)],
    'arrow_right': [(union(seg(48, 24, 88, 64, 11), seg(88, 64, 48, 104, 11)), W)],
    'jump': [(union(seg(64, 30, 64, 98, 11), seg(64, 28, 32, 60, 11), seg(64, 28, 96, 60, 11)), W)],
    'settings': [(minus(union(circle(64, 64, 34), *[box(64 + 38 * math.cos(k * math.pi / 4), 64 + 38 * math.sin(k * math.pi / 4), 10, 12, 4, k * math.pi / 4) for k in range(8)]), circle(64, 64, 14)), W)],
    'check': [(union(seg(32, 66, 54, 88, 10), seg(54, 88, 98, 40, 10)), W)],
}
# The main menu's icons.
icons['info'] = [(union(circle(64, 34, 11), box(64, 78, 10, 30, 5)), W)]
icons['trophy'] = [(union(minus(union(box(64, 40, 30, 20, 4), circle(64, 58, 30)), box(64, 24, 40, 6)),
                          ring(34, 50, 14, 6), ring(94, 50, 14, 6), box(64, 94, 7, 12), box(64, 108, 26, 7, 3)), W)]
icons['quit'] = [(union(ring(64, 68, 36, 9, math.radians(125), 2 * math.pi), ring(64, 68, 36, 9, 0, math.radians(55)),
                        seg(64, 20, 64, 62, 9)), W)]
icons['close'] = [(union(seg(34, 34, 94, 94, 11), seg(94, 34, 34, 94, 11)), W)]
icons['lock'] = [(union(ring(64, 50, 22, 8, 0, math.pi), box(34 + 8, 50, 6, 6), box(94 - 8, 50, 6, 6),
                        minus(box(64, 80, 36, 28, 8), circle(64, 78, 7))), W)]
icons['ball'] = [(minus(circle(64, 64, 44), union(ring(64, 170, 112, 4), ring(-40, 64, 112, 4), circle(48, 44, 8))), W)]
icons['landscape'] = [(minus(box(64, 64, 48, 38, 10), box(64, 64, 38, 28, 4)), W),
                      (union(poly([(30, 88), (54, 52), (76, 88)]), poly([(56, 88), (80, 62), (98, 88)]), circle(86, 46, 8)), W)]
icons['trash'] = [(union(box(64, 30, 36, 6, 3), box(64, 22, 12, 6, 3),
                         minus(box(64, 76, 28, 38, 6), union(box(52, 78, 3, 26, 2), box(76, 78, 3, 26, 2)))), W)]
icons['calendar'] = [(union(minus(box(64, 70, 42, 38, 8), box(64, 79, 32, 21, 3)), box(44, 28, 6, 12, 3), box(84, 28, 6, 12, 3),
                            box(64, 79, 10, 10, 2)), W)]
# A bright faceted gem like the course's.
gem_top = poly([(36, 28), (92, 28), (114, 52), (14, 52)], 2)
gem_bottom = poly([(14, 54), (114, 54), (64, 112)], 2)
icons['gem'] = [
    (union(gem_top, gem_bottom), hexc('#e64980')),
    (poly([(38, 30), (90, 30), (104, 50), (24, 50)]), hexc('#ff8cc6')),
    (poly([(50, 32), (78, 32), (84, 48), (44, 48)]), hexc('#ffd6ec')),
    (poly([(20, 56), (60, 56), (62, 104)]), hexc('#f06595')),
    (poly([(68, 56), (108, 56), (66, 104)]), hexc('#c2255c')),
]
# Soft shadows under the white icons so they read on bright skies.
def shadow_of(f):
    return lambda x, y: f(x, y - 4) - 3
for name, layers in icons.items():
    if name != 'gem':
        layers.insert(0, (shadow_of(layers[0][0]), (0.1, 0.15, 0.3, 0.25)))
    png(os.path.join(out, name + '.png'), S, S, render(S, S, layers))

# Pictures of the two control schemes, 256x192, on a soft tile.
def scheme(path, figure):
    w, h = 256, 192
    layers = [(box(128, 96, 124, 92, 28), hexc('#e7f0ff'))] + figure
    png(path, w, h, render(w, h, layers))

scheme(os.path.join(out, 'scheme_joystick.png'), [
    (circle(128, 100, 70), hexc('#4c6ef5', 0.28)),
    (ring(128, 100, 70, 3), hexc('#4c6ef5', 0.7)),
    (seg(128, 100, 160, 72, 6), hexc('#364fc7', 0.5)),
    (circle(160, 72, 30), hexc('#4c6ef5')),
    (circle(152, 64, 10), hexc('#91a7ff')),
    (poly([(128, 18), (116, 34), (140, 34)], 1), hexc('#4c6ef5', 0.8)),
    (poly([(128, 182), (116, 166), (140, 166)], 1), hexc('#4c6ef5', 0.8)),
    (poly([(46, 100), (62, 88), (62, 112)], 1), hexc('#4c6ef5', 0.8)),
    (poly([(210, 100), (194, 88), (194, 112)], 1), hexc('#4c6ef5', 0.8)),
])
tilt = math.radians(-18)
scheme(os.path.join(out, 'scheme_tilt.png'), [
    (box(128, 120, 72, 40, 14, tilt), hexc('#364fc7')),
    (box(128, 120, 60, 30, 6, tilt), hexc('#a5d8ff')),
    (circle(146, 116, 11), hexc('#ff922b')),
    (ring(128, 150, 110, 5, math.radians(62), math.radians(118)), hexc('#4c6ef5', 0.9)),
    (poly([(70, 50), (94, 46), (84, 68)], 1), hexc('#4c6ef5', 0.9)),
    (poly([(186, 50), (162, 46), (172, 68)], 1), hexc('#4c6ef5', 0.9)),
])
