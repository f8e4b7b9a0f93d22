# Drawing with signed distances: shapes, anti-aliased layers and a PNG writer, standard library only.
import math, struct, zlib

def png(path, w, h, px):
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        for x in range(w):
            r, g, b, a = px[y * w + x]
            raw += bytes((int(r * 255 + .5), int(g * 255 + .5), int(b * 255 + .5), int(a * 255 + .5)))
    def chunk(t, d):
        c = struct.pack('>I', len(d)) + t + d
        return c + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
    data += chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b'')
    open(path, 'wb').write(data)

# Signed distances (negative inside), coordinates in pixels.
def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r
def box(cx, cy, hw, hh, rad=0.0, ang=0.0):
    ca, sa = math.cos(ang), math.sin(ang)
    def d(x, y):
        lx, ly = x - cx, y - cy
        lx, ly = ca * lx + sa * ly, -sa * lx + ca * ly
        qx, qy = abs(lx) - hw + rad, abs(ly) - hh + rad
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - rad
    return d
def seg(ax, ay, bx, by, r):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0, min(1, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - r
    return d
def poly(pts, rad=0.0):
    n = len(pts)
    def d(x, y):
        best = 1e9; inside = False
        for i in range(n):
            ax, ay = pts[i]; bx, by = pts[(i + 1) % n]
            vx, vy, px, py = bx - ax, by - ay, x - ax, y - ay
            t = max(0, min(1, (px * vx + py * vy) / (vx * vx + vy * vy)))
            best = min(best, math.hypot(px - vx * t, py - vy * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay): inside = not inside
        return (-best if inside else best) - rad
    return d
def ring(cx, cy, r, thick, a0=None, a1=None):
    def d(x, y):
        dd = abs(math.hypot(x - cx, y - cy) - r) - thick
        if a0 is None: return dd
        a = math.atan2(-(y - cy), x - cx) % (2 * math.pi)
        if a0 <= a <= a1: return dd
        # Past the arc's ends: distance to the end caps.
        e = []
        for t in (a0, a1):
            ex, ey = cx + r * math.cos(t), cy - r * math.sin(t)
            e.append(math.hypot(x - ex, y - ey) - thick)
        return min(e)
    return d
def union(*fs): return lambda x, y: min(f(x, y) for f in fs)
def minus(f, g): return lambda x, y: max(f(x, y), -g(x, y))

def render(w, h, layers, ss=1):
    """layers: list of (sdf, rgba). Painted in order with coverage anti-aliasing."""
    px = []
    for y in range(h):
        for x in range(w):
            r = g = b = a = 0.0
            for f, (cr, cg, cb, ca) in layers:
                cov = max(0.0, min(1.0, 0.5 - f(x + .5, y + .5))) * ca
                if cov <= 0: continue
                # "over" compositing, straight alpha
                na = cov + a * (1 - cov)
                if na > 0:
                    r = (cr * cov + r * a * (1 - cov)) / na
                    g = (cg * cov + g * a * (1 - cov)) / na
                    b = (cb * cov + b * a * (1 - cov)) / na
                a = na
            px.append((r, g, b, a))
    return px

W = (1, 1, 1, 1)
def hexc(s, a=1.0):
    return (int(s[1:3], 16) / 255, int(s[3:5], 16) / 255, int(s[5:7], 16) / 255, a)
