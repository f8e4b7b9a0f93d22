# Draws the application icon for the desktop at the usual sizes, in the icon theme's layout:
#   python3 tools/interface/app_icon.py packaging/icons
# writes packaging/icons/<N>x<N>/apps/org.tumbleway.Tumbleway.png. Deterministic, like icons.py.
import os, sys

from drawing import *

APP_ID = 'org.tumbleway.Tumbleway'
SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
D = 512  # the design is drawn on a 512-pixel square

def clip(f, g):
    return lambda x, y: max(f(x, y), g(x, y))

def scaled(f, k):
    return lambda x, y: f(x * k, y * k) / k

frame = box(256, 256, 232, 232, 96)
layers = [
    (frame, hexc('#5cb8ff')),                                                   # sky
    (clip(frame, circle(256, 760, 430)), hexc('#8ee07a')),                     # a far hill
    (clip(frame, poly([(150, 330), (362, 330), (470, 500), (42, 500)])), hexc('#c98a4b')),  # the course
    (clip(frame, poly([(168, 346), (344, 346), (372, 392), (140, 392)])), hexc('#e0a868')),  # a board
    (clip(frame, poly([(126, 412), (386, 412), (420, 468), (92, 468)])), hexc('#e0a868')),   # a nearer board
    (box(256, 352, 96, 16, 16), (0.1, 0.15, 0.3, 0.3)),                         # the ball's shadow
    (circle(256, 236, 118), hexc('#2f6fd6')),                                   # the ball
    (circle(236, 214, 92), hexc('#3f8cf0')),
    (circle(208, 184, 34), hexc('#bfe0ff')),                                    # its shine
    (poly([(388, 92), (428, 92), (444, 112), (372, 112)], 2), hexc('#ff8cc6')), # a gem
    (poly([(372, 114), (444, 114), (408, 156)], 2), hexc('#e64980')),
]

out = sys.argv[1]
for n in SIZES:
    k = D / n
    folder = os.path.join(out, '%dx%d' % (n, n), 'apps')
    os.makedirs(folder, exist_ok=True)
    png(os.path.join(folder, APP_ID + '.png'), n, n, render(n, n, [(scaled(f, k), c) for f, c in layers]))
