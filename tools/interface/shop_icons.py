# Draws the shop's pictures: one lit ball per skin and one small landscape per background.
#   python3 tools/interface/shop_icons.py content/textures/ui/shop
# A new background is one line in BACKGROUNDS (its scene's sky, horizon and ground colours).
import math, os, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drawing import png, hexc

def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))

def smooth(e0, e1, x):
    t = max(0.0, min(1.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)

def noise3(x, y, z):
    # A few crossed waves: smooth, deterministic, enough for continents and embers.
    return (math.sin(x * 3.1 + 1.7 * math.sin(y * 2.3)) + math.sin(y * 2.7 + 1.3 * math.sin(z * 3.7)) +
            math.sin(z * 2.9 + 1.1 * math.sin(x * 2.1))) / 3.0

LIGHT = (-0.45, 0.55, 0.7)
LN = math.sqrt(sum(c * c for c in LIGHT))
LIGHT = tuple(c / LN for c in LIGHT)

def ball(path, surface, size=128, radius=54, halo=None, gloss=0.6, alpha_of=None):
    """surface(n) -> rgb of the ball's face along the unit normal n (x right, y up, z to the viewer)."""
    px = []
    c = size / 2
    for py in range(size):
        for pxi in range(size):
            # 3x3 samples per pixel for a smooth rim.
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(3):
                for sx in range(3):
                    x = (pxi + (sx + 0.5) / 3 - c) / radius
                    y = -(py + (sy + 0.5) / 3 - c) / radius
                    r2 = x * x + y * y
                    if r2 <= 1.0:
                        n = (x, y, math.sqrt(1.0 - r2))
                        base = surface(n)
                        lit = max(0.0, sum(n[i] * LIGHT[i] for i in range(3)))
                        h = (LIGHT[0], LIGHT[1], LIGHT[2] + 1.0)
                        hl = math.sqrt(sum(v * v for v in h))
                        spec = max(0.0, sum(n[i] * h[i] / hl for i in range(3))) ** 40 * gloss
                        col = [min(1.0, base[i] * (0.35 + 0.75 * lit) + spec) for i in range(3)]
                        a = alpha_of(n) if alpha_of else 1.0
                    elif halo:
                        col, a = halo(math.sqrt(r2), math.atan2(y, x))
                        col = list(col)
                    else:
                        col, a = [0, 0, 0], 0.0
                    for i in range(3):
                        acc[i] += col[i] * a
                    acc[3] += a
            a = acc[3] / 9
            px.append((acc[0] / acc[3] if acc[3] else 0, acc[1] / acc[3] if acc[3] else 0,
                       acc[2] / acc[3] if acc[3] else 0, a))
    png(path, size, size, px)

def earth(n):
    h = noise3(n[0] * 1.6 + 0.3, n[1] * 1.6, n[2] * 1.6 - 0.5)
    if abs(n[1]) > 0.88: return hexc('#f1f5ff')
    if h > 0.12: return mix(hexc('#51ad4d'), hexc('#a08050'), smooth(0.35, 0.6, h))
    return mix(hexc('#1a52c7'), hexc('#3d94f5'), smooth(-0.4, 0.1, h))

def beach(n):
    if abs(n[1]) > 0.93: return hexc('#ffffff')
    sector = int((math.atan2(n[0], n[2]) + math.pi) / (2 * math.pi) * 6 + 0.3) % 6
    return hexc(['#f03e3e', '#ffffff', '#1c7ed6', '#ffffff', '#fcc419', '#ffffff'][sector])

CRATERS = [((-0.3, 0.4, 0.86), 0.28), ((0.45, -0.2, 0.87), 0.22), ((0.1, -0.6, 0.79), 0.18), ((-0.6, -0.3, 0.74), 0.15),
           ((0.5, 0.55, 0.67), 0.14)]

def moon(n):
    col = mix(hexc('#9aa0ab'), hexc('#c9ced6'), smooth(-0.5, 0.5, noise3(n[0] * 3, n[1] * 3, n[2] * 3)))
    for centre, r in CRATERS:
        cl = math.sqrt(sum(v * v for v in centre))
        d = math.acos(max(-1, min(1, sum(n[i] * centre[i] / cl for i in range(3)))))
        if d < r: col = mix(col, hexc('#6f7580'), 0.6 * smooth(r, r * 0.6, d))
        elif d < r * 1.15: col = mix(col, hexc('#e3e6ec'), 0.5)
    return col

SKY, GROUND = hexc('#5ea9ee'), hexc('#7a5a3a')

def chrome(n):
    # The view reflected about the normal, looking at a sky over brown ground.
    ry = 2 * n[2] * n[1]
    if ry > 0: return mix(hexc('#dceeff'), hexc('#3a7fd5'), smooth(0.0, 0.8, ry))
    return mix(hexc('#c9b79a'), GROUND, smooth(0.0, -0.5, ry))

GLOWS = [((-0.25, 0.2, 0.5), hexc('#fff2a0')), ((0.3, -0.15, 0.4), hexc('#9fe6ff'))]

def glass(n):
    col = hexc('#b3e2ff')
    for p, g in GLOWS:
        d2 = (n[0] * 0.8 - p[0]) ** 2 + (n[1] * 0.8 - p[1]) ** 2
        col = mix(col, g, max(0.0, 1.0 - d2 * 9.0))
    return col

def glass_alpha(n):
    rim = 1.0 - n[2]
    glow = max(max(0.0, 1.0 - ((n[0] * 0.8 - p[0]) ** 2 + (n[1] * 0.8 - p[1]) ** 2) * 9.0) for p, _ in GLOWS)
    return min(1.0, 0.5 + rim * 0.45 + glow * 0.5)

def burning(n):
    ember = noise3(n[0] * 4, n[1] * 4 + 1.0, n[2] * 4)
    return mix(hexc('#ff7a12'), hexc('#ffe066'), smooth(-0.2, 0.6, ember))

def flames(r, a):
    # Tongues of flame around the ball, longest on top.
    tongue = 1.0 + 0.16 * (0.5 + 0.5 * math.sin(a * 7.0)) + 0.12 * max(0.0, math.sin(a))
    if r > tongue: return (0, 0, 0), 0.0
    t = (r - 1.0) / (tongue - 1.0)
    return mix(hexc('#ffd43b'), hexc('#f03e3e'), t), (1.0 - t) * 0.9

# Weather drawn over a landscape: snowflakes, or a lightning bolt from a dark cloud.
FLAKES = [(0.12, 0.16), (0.3, 0.32), (0.45, 0.12), (0.62, 0.3), (0.86, 0.14), (0.92, 0.42), (0.2, 0.5), (0.55, 0.55)]
BOLT = [(0.5, 0.18), (0.42, 0.42), (0.5, 0.42), (0.44, 0.66), (0.6, 0.36), (0.52, 0.36), (0.58, 0.18)]

def inside(pts, x, y):
    hit = False
    for i in range(len(pts)):
        (ax, ay), (bx, by) = pts[i], pts[(i + 1) % len(pts)]
        if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay): hit = not hit
    return hit

def weather(kind, col, x, y, w, h):
    if kind == 'snow':
        for fx, fy in FLAKES:
            d = math.hypot(x - fx * w, y - fy * h)
            if d < 6: col = mix(col, (1, 1, 1, 1), smooth(6, 4, d))
    elif kind == 'storm':
        cloud = min(math.hypot(x - w * cx, (y - h * 0.16) * 1.6) - w * r for cx, r in ((0.4, 0.1), (0.52, 0.13), (0.64, 0.09)))
        if cloud < 0: col = mix(col, hexc('#4c5670'), smooth(0, -3, cloud))
        if inside(BOLT, x / w, y / h): col = hexc('#fff3b0')
    return col

def landscape(path, sky, horizon, ground, w=340, h=240, sun=True, extra=None):
    sky, horizon, ground = hexc(sky), hexc(horizon), hexc(ground)
    dark = tuple(c * 0.82 for c in ground[:3]) + (1.0,)
    px = []
    for y in range(h):
        for x in range(w):
            v = 1.0 - y / h
            hill = 0.34 + 0.07 * math.sin(x / w * 5.0 + 0.6) + 0.04 * math.sin(x / w * 13.0)
            far = 0.42 + 0.05 * math.sin(x / w * 3.0 + 2.2)
            if v < hill: col = ground
            elif v < far: col = dark
            else: col = mix(horizon, sky, smooth(far, 1.0, v))
            disc = math.hypot(x - w * 0.76, y - h * 0.26)
            if sun and v >= far and disc < 26: col = mix(col, hexc('#fff4c2'), smooth(26, 20, disc))
            if extra: col = weather(extra, col, x, y, w, h)
            px.append(col)
    png(path, w, h, px)

SKINS = {
    'skin_earth': dict(surface=earth, gloss=0.35),
    'skin_beach': dict(surface=beach, gloss=0.5),
    'skin_moon': dict(surface=moon, gloss=0.05),
    'skin_glass': dict(surface=glass, gloss=0.9, alpha_of=glass_alpha),
    'skin_chrome': dict(surface=chrome, gloss=1.0),
    'skin_burning': dict(surface=burning, gloss=0.2, halo=flames, radius=46),
}
# The background's scene name, then its sky, horizon and ground colours (and what else shows).
BACKGROUNDS = [
    ('Meadow', '#5ea9ee', '#dcefff', '#7fb35c'),
    ('Desert', '#a8c6e0', '#f8e0b8', '#dcae76'),
    ('Winter', '#8fb0d6', '#e9f1fa', '#e4ecf5', dict(sun=False, extra='snow')),
    ('Storm', '#141b2b', '#3a4458', '#1d2430', dict(sun=False, extra='storm')),
]

if __name__ == "__main__":
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, args in SKINS.items():
        ball(os.path.join(out, name + '.png'), **args)
    for name, sky, horizon, ground, *options in BACKGROUNDS:
        landscape(os.path.join(out, 'bg_' + name + '.png'), sky, horizon, ground, **(options[0] if options else {}))
