#!/usr/bin/env python3
"""Writes scene-127.ppm: a 127 x 127 picture with the traits of a photo
(smooth gradients, soft and hard edges, fine grain, many colours) for the
effect and resampler tests. Deterministic: the same bytes on every run."""
import math
import os
import random

SIZE = 127
HERE = os.path.dirname(os.path.abspath(__file__))


def clamp(v):
    return max(0, min(255, int(round(v))))


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def smoothstep(edge0, edge1, v):
    t = max(0.0, min(1.0, (v - edge0) / (edge1 - edge0)))
    return t * t * (3 - 2 * t)


def scene_pixel(x, y, grain):
    u, v = x / (SIZE - 1), y / (SIZE - 1)
    colour = mix((70, 120, 200), (250, 190, 140), v)  # sky, warmer near the horizon
    sun = math.hypot(x - 92, y - 30)
    colour = mix(colour, (255, 240, 200), 1 - smoothstep(9, 14, sun))
    far_hill = 70 + 10 * math.sin(u * 7.0) + 4 * math.sin(u * 23.0)
    if y > far_hill:
        colour = mix((90, 110, 130), (60, 80, 95), smoothstep(far_hill, SIZE, y))
    near_hill = 92 + 12 * math.sin(u * 3.1 + 1.0)
    if y > near_hill:
        shade = 0.6 + 0.4 * math.sin(x * 0.9 + y * 0.35) ** 2  # furrows
        colour = tuple(c * shade for c in mix((80, 140, 50), (40, 90, 30), smoothstep(near_hill, SIZE, y)))
    if abs(x - 30) <= 2 and 60 <= y <= 100:  # a post with a round top
        colour = (70, 45, 25)
    if math.hypot(x - 30, y - 55) < 11:
        colour = (30 + 20 * math.sin(x), 100, 40)
    return tuple(clamp(c + grain) for c in colour)


def main():
    random.seed(127)
    pixels = bytearray()
    for y in range(SIZE):
        for x in range(SIZE):
            pixels += bytes(scene_pixel(x, y, random.gauss(0, 4)))
    with open(os.path.join(HERE, "scene-127.ppm"), "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (SIZE, SIZE) + bytes(pixels))


if __name__ == "__main__":
    main()
