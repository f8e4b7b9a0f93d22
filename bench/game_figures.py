#!/usr/bin/env python3
"""The game's own figures against their goals: seeded autopilot runs of the real program.

Headless runs give the physics step's time, allocations and memory; windowed runs (in a virtual
X server, unpaced, on 2 and on 8 rasteriser threads of Mesa's software renderer) give the frame
times, allocations per frame and memory with a window. Every run plays the same seeded course.

usage: game_figures.py --program build-bench/tumbleway [--seconds 60] [--scene Meadow]
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time


def run(program, args, env=None):
    """Runs the program with --stats and returns its figures (the last line it prints)."""
    with tempfile.TemporaryDirectory() as data:
        command = [program, "--data-dir", data, "--mute", "--stats"] + args
        done = subprocess.run(command, env=env, capture_output=True, text=True, timeout=1800)
    lines = [line for line in done.stdout.splitlines() if line.startswith("{")]
    if done.returncode != 0 or not lines:
        sys.exit(f"game_figures: {' '.join(command)} failed ({done.returncode}): {done.stderr.strip()[-400:]}")
    return json.loads(lines[-1])


class VirtualScreen:
    """An X server of its own for the windowed runs, on the first free display number."""

    def __init__(self):
        self.display = None
        self.process = None

    def __enter__(self):
        if not shutil.which("Xvfb"):
            return None
        for number in range(140, 200):
            if os.path.exists(f"/tmp/.X{number}-lock"):
                continue
            self.process = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
                                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(1.0)
            if self.process.poll() is None:
                self.display = f":{number}"
                return self
        return None

    def __exit__(self, *exc):
        if self.process:
            self.process.terminate()
            self.process.wait()


def check(rows, name, value, goal, better):
    met = value <= goal if better == "lower" else value >= goal
    rows.append((name, value, ("<= " if better == "lower" else ">= ") + str(goal), "met" if met else "NOT met"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--scene", default="Meadow")
    parser.add_argument("--seconds", type=float, default=60.0, help="game seconds of each windowed run")
    parser.add_argument("--steps", type=int, default=30000, help="physics steps of the headless autopilot run")
    parser.add_argument("--seed", default="7")
    options = parser.parse_args()
    common = ["--scene", options.scene, "--seed", options.seed]
    rows = []

    steady = run(options.program, ["--headless", "--steps", "6000"] + common)
    check(rows, "allocs_per_step, no autopilot (headless, 6,000 steps)", steady.get("allocs_per_step", 0), 0, "lower")
    headless = run(options.program, ["--headless", "--autopilot", "--steps", str(options.steps)] + common)
    check(rows, f"step_us_p99, headless autopilot ({options.steps:,} steps)", headless["step_us_p99"], 250, "lower")
    check(rows, "rss_peak_kb, headless autopilot", headless["rss_peak_kb"], 51200, "lower")
    rows.append(("allocs_per_step with the autopilot", headless.get("allocs_per_step", 0), "-", ""))

    with VirtualScreen() as screen:
        if screen is None:
            print("game_figures: no Xvfb, so no windowed figures (install xvfb)", file=sys.stderr)
        else:
            for threads in (2, 8):
                env = dict(os.environ, DISPLAY=screen.display, LP_NUM_THREADS=str(threads))
                env.pop("SDL_VIDEODRIVER", None)
                figures = run(options.program, ["--autopilot", "--unpaced", "--size", "1280x720", "--seconds",
                                                str(options.seconds)] + common, env)
                label = f"{threads} rasteriser threads, 1280x720, unpaced, {options.seconds:g} s"
                if threads == 2:
                    check(rows, f"frame_ms_p99, {label}", figures["frame_ms_p99"], 16.7, "lower")
                    check(rows, f"frames_over_33ms, {label}", figures["frames_over_33ms"], 0, "lower")
                    check(rows, "allocs_per_frame (windowed)", figures.get("allocs_per_frame", 0), 20, "lower")
                    check(rows, "rss_peak_kb (windowed)", figures["rss_peak_kb"], 153600, "lower")
                else:
                    check(rows, f"fps from the median frame, {label}", round(1000.0 / figures["frame_ms_p50"], 1), 300,
                          "higher")
                rows.append((f"frame_ms_p50 / p99 / max, {threads} threads",
                             f"{figures['frame_ms_p50']} / {figures['frame_ms_p99']} / {figures['frame_ms_max']}", "-", ""))

    width = max(len(row[0]) for row in rows)
    for name, value, goal, verdict in rows:
        print(f"{name:<{width}}  {value!s:>22}  {goal:>10}  {verdict}")


if __name__ == "__main__":
    main()
