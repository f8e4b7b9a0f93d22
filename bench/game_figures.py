#!/usr/bin/env python3
"""The game's own figures against their goals: seeded autopilot runs of the real program.

Headless runs give the physics step's time, allocations and memory; windowed runs (in a virtual
X server, on Mesa's software renderer) give the frame times and memory with a window:
2 rasteriser threads pinned to two cores, unpaced and paced at the 60 fps cap, and 8 threads
unpaced. Every background plays the same seeded course; the autopilot plays with no ads, as an
ad card would stop it. The physics layer's cost against bare Bullet comes from bench_physics.

usage: game_figures.py --program build-bench/tumbleway [--seconds 60] [--long-seconds 900]
                       [--scenes Meadow,Desert,Winter,Storm] [--two-cores 0,1] [--displays 261-269]
                       [--server-cores 3]
                       [--web-site build-web --web-probe-site build-web-cmake/probe-site]

The browser's frame times beside the desktop program's come from the browser tests' own figure
(tests/web), when a browser build (make web) is there.
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

BACKGROUNDS = ["Meadow", "Desert", "Winter", "Storm"]


def run(program, args, env=None, cores=None, wall_seconds=3600):
    """Runs the program with --stats and returns its figures (the last line it prints). A run
    still going after `wall_seconds` (a game paused or stuck on a card, so that its game time
    stands still) is ended with SIGTERM, on which it prints its figures, marked "stalled"."""
    with tempfile.TemporaryDirectory() as data:
        command = [program, "--data-dir", data, "--mute", "--stats", "--ads", "none"] + args
        if cores:
            command = ["taskset", "-c", cores] + command
        process = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        stalled = False
        try:
            out, err = process.communicate(timeout=wall_seconds)
        except subprocess.TimeoutExpired:
            stalled = True
            process.terminate()
            out, err = process.communicate()
    lines = [line for line in out.splitlines() if line.startswith("{")]
    if (process.returncode != 0 and not stalled) or not lines:
        sys.exit(f"game_figures: {' '.join(command)} failed ({process.returncode}): {err.strip()[-400:]}")
    figures = json.loads(lines[-1])
    if stalled:
        print(f"game_figures: {' '.join(command)} stalled at {figures.get('game_seconds')} game seconds in "
              f"{figures.get('scene')}; its figures are marked", file=sys.stderr)
        figures["stalled"] = True
    return figures


def display_numbers(text):
    """'261-269' or '57,58': the display numbers to try, in order."""
    numbers = []
    for part in text.split(","):
        low, _, high = part.partition("-")
        numbers.extend(range(int(low), int(high or low) + 1))
    return numbers


class VirtualScreen:
    """An X server of its own for the windowed runs, on the first display number that is free:
    a server that cannot take a number (another one holds it) exits at once, and the next is tried."""

    def __init__(self, numbers, cores=None):
        self.numbers = numbers
        self.cores = cores
        self.display = None
        self.process = None

    def __enter__(self):
        if not shutil.which("Xvfb"):
            return None
        for number in self.numbers:
            command = ["Xvfb", f":{number}", "-screen", "0", "1280x720x24", "-nolisten", "tcp"]
            if self.cores:
                command = ["taskset", "-c", self.cores] + command
            process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(1.0)
            if process.poll() is None:
                self.process = process
                self.display = f":{number}"
                return self
        return None

    def __exit__(self, *exc):
        if self.process:
            self.process.terminate()
            self.process.wait()


class Table:
    def __init__(self):
        self.rows = []

    def check(self, name, value, goal, better, figures=None):
        if figures and figures.get("stalled"):
            self.rows.append((name, value, ("<= " if better == "lower" else ">= ") + str(goal), "stalled run"))
            return
        met = value <= goal if better == "lower" else value >= goal
        self.rows.append((name, value, ("<= " if better == "lower" else ">= ") + str(goal), "met" if met else "NOT met"))

    def note(self, name, value):
        self.rows.append((name, value, "-", ""))

    def print(self):
        width = max(len(row[0]) for row in self.rows)
        for name, value, goal, verdict in self.rows:
            print(f"{name:<{width}}  {value!s:>26}  {goal:>10}  {verdict}")


def frames_per_second(figures):
    """Frames shown divided by the seconds they took, and 1000 / the median frame."""
    return figures.get("fps", 0.0), round(1000.0 / figures["frame_ms_p50"], 1) if figures.get("frame_ms_p50") else 0.0


def windowed(table, options, screen, scene, common):
    base = dict(os.environ, DISPLAY=screen.display)
    base.pop("SDL_VIDEODRIVER", None)
    window = ["--autopilot", "--size", "1280x720", "--seconds", str(options.seconds), "--scene", scene] + common
    two = dict(base, LP_NUM_THREADS="2")
    label = f"{scene}, 2 threads on cores {options.two_cores}"

    guard = max(120.0, options.seconds * 4 + 60)
    unpaced = run(options.program, window + ["--unpaced"], two, options.two_cores, guard)
    table.check(f"{label}, unpaced, frame_ms_p99", unpaced["frame_ms_p99"], 16.7, "lower", unpaced)
    table.check(f"{label}, unpaced, frames_over_33ms", unpaced["frames_over_33ms"], 0, "lower", unpaced)
    fps, median = frames_per_second(unpaced)
    table.note(f"{label}, unpaced, p50 / max ms, fps (frames/s | 1000/p50)",
               f"{unpaced['frame_ms_p50']} / {unpaced['frame_ms_max']}, {fps} | {median}")
    table.note(f"{label}, draws / triangles per frame, programs",
               f"{unpaced.get('draws_per_frame')} / {unpaced.get('triangles_per_frame')}, {unpaced.get('programs')}")
    table.check(f"{scene}, allocs_per_frame (windowed)", unpaced.get("allocs_per_frame", 0), 20, "lower", unpaced)
    table.check(f"{scene}, rss_peak_kb (windowed, {options.seconds:g} s)", unpaced["rss_peak_kb"], 153600, "lower", unpaced)

    paced = run(options.program, window, two, options.two_cores, guard)
    table.check(f"{label}, paced, fps (frames/s)", paced.get("fps", 0.0), 59.5, "higher", paced)
    table.check(f"{label}, paced, frame_ms_p99", paced["frame_ms_p99"], 16.7, "lower", paced)

    eight = run(options.program, window + ["--unpaced"], dict(base, LP_NUM_THREADS="8"), options.eight_cores, guard)
    fps, median = frames_per_second(eight)
    table.check(f"{scene}, 8 threads, unpaced, fps (frames/s)", fps, 300, "higher", eight)
    table.note(f"{scene}, 8 threads, 1000/p50, p99 ms", f"{median}, {eight['frame_ms_p99']}")


def physics_ratio(table, options):
    bench = os.path.join(os.path.dirname(os.path.abspath(options.program)), "bench", "bench_physics")
    if not os.path.exists(bench):
        print(f"game_figures: no {bench}, so no physics figure", file=sys.stderr)
        return
    done = subprocess.run([bench, "--benchmark_filter=BM_CourseStep"], capture_output=True, text=True, timeout=600)
    found = re.search(r"physics_overhead_ratio: ([0-9.]+)", done.stdout)
    if found:
        table.check("physics layer / bare Bullet (bench_physics)", float(found.group(1)), 1.05, "lower")


def browser_ratio(table, options):
    """The page's frame p50 and p99 over the desktop program's at the same size, as the browser
    tests measure them (headless Chromium; the desktop program on Xvfb)."""
    if not os.path.isfile(os.path.join(options.web_site, "tumbleway.wasm")):
        print(f"game_figures: no browser build in {options.web_site} (make web), so no browser figure", file=sys.stderr)
        return
    runner = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web", "run_browser_tests.py")
    done = subprocess.run([sys.executable, runner, "--site", options.web_site, "--probe-site", options.web_probe_site,
                           "--desktop-program", options.program, "--frame-figures-only"],
                          capture_output=True, text=True, timeout=900)
    found = re.search(r"ratio page/desktop: median ([0-9.]+), p99 ([0-9.]+)", done.stdout)
    if not found:
        print(f"game_figures: the browser's frame figure failed: {(done.stdout + done.stderr).strip()[-400:]}", file=sys.stderr)
        return
    page = re.search(r"page \(.*\): median ([0-9.]+) ms, p99 ([0-9.]+) ms", done.stdout)
    if page:
        table.note("browser page, frame p50 / p99 ms (2532x1170)", f"{page.group(1)} / {page.group(2)}")
    table.check("browser / desktop, frame p50", float(found.group(1)), 1.5, "lower")
    table.check("browser / desktop, frame p99", float(found.group(2)), 1.5, "lower")


def heap_trend(start, end):
    """'flat' or 'growing' for the heap after the warm-up and at the end of a run (MB)."""
    return "growing" if end > start * 1.05 + 1.0 else "flat"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--scenes", default=",".join(BACKGROUNDS), help="backgrounds to play, comma-separated")
    parser.add_argument("--seconds", type=float, default=60.0, help="game seconds of each windowed run")
    parser.add_argument("--long-seconds", type=float, default=900.0,
                        help="game seconds of the long windowed memory run (first background; 0: none)")
    parser.add_argument("--steps", type=int, default=30000, help="physics steps of the headless autopilot run")
    parser.add_argument("--seed", default="7")
    parser.add_argument("--two-cores", default="0,1", help="the two cores of the 2-thread runs (taskset -c)")
    parser.add_argument("--eight-cores", default=None, help="cores of the 8-thread runs (default: any)")
    parser.add_argument("--displays", default="261-269", help="X display numbers to try for Xvfb")
    parser.add_argument("--server-cores", default=None,
                        help="cores for the X server (taskset -c): on a busy machine, a core of its own keeps "
                             "other work from delaying each frame's show")
    parser.add_argument("--web-site", default="build-web", help="the browser build's site (make web)")
    parser.add_argument("--web-probe-site", default="build-web-cmake/probe-site", help="the platform probe's site")
    options = parser.parse_args()
    scenes = [scene for scene in options.scenes.split(",") if scene]
    common = ["--seed", options.seed]
    table = Table()
    load = os.getloadavg()
    print(f"load average {load[0]:.1f} {load[1]:.1f} {load[2]:.1f}; 2-thread runs on cores {options.two_cores}")

    steady = run(options.program, ["--headless", "--steps", "6000", "--scene", scenes[0]] + common)
    table.check(f"{scenes[0]}, allocs_per_step, no autopilot (headless, 6,000 steps)", steady.get("allocs_per_step", 0), 0,
                "lower")
    for scene in scenes:
        headless = run(options.program, ["--headless", "--autopilot", "--steps", str(options.steps), "--scene", scene] + common)
        table.check(f"{scene}, step_us_p99, headless autopilot ({options.steps:,} steps)", headless["step_us_p99"], 250, "lower")
        table.check(f"{scene}, rss_peak_kb, headless autopilot", headless["rss_peak_kb"], 51200, "lower")
        table.note(f"{scene}, allocs_per_step with the autopilot: all / building / not building (max)",
                   f"{headless.get('allocs_per_step', 0)} / {headless.get('allocs_per_build_step', '-')} / "
                   f"{headless.get('allocs_per_idle_step', '-')} ({headless.get('allocs_per_idle_step_max', '-')})")
        table.check(f"{scene}, allocs_per_idle_step, steps that build nothing", headless.get("allocs_per_idle_step", 0), 0,
                    "lower")
        table.note(f"{scene}, allocations per segment built", headless.get("allocs_per_segment", "-"))
        table.note(f"{scene}, score_best / segments_built / gems_total", f"{headless.get('score_best')} / {headless.get('segments_built')} / "
                                                        f"{headless.get('gems_total')}")
    physics_ratio(table, options)

    with VirtualScreen(display_numbers(options.displays), options.server_cores) as screen:
        if screen is None:
            print("game_figures: no free display for Xvfb, so no windowed figures (install xvfb)", file=sys.stderr)
        else:
            print(f"windowed runs on display {screen.display}")
            for scene in scenes:
                windowed(table, options, screen, scene, common)
            if options.long_seconds > 0:
                env = dict(os.environ, DISPLAY=screen.display, LP_NUM_THREADS="2")
                env.pop("SDL_VIDEODRIVER", None)
                long = run(options.program, ["--autopilot", "--size", "1280x720", "--seconds", str(options.long_seconds),
                                             "--scene", scenes[0]] + common, env, options.two_cores,
                           max(120.0, options.long_seconds * 2 + 60))
                table.check(f"{scenes[0]}, rss_peak_kb (windowed, paced, {options.long_seconds:g} s)", long["rss_peak_kb"],
                            153600, "lower", long)
                start, end = long.get("heap_mb_after_warm_up"), long.get("heap_mb_end")
                if start is not None and end is not None:
                    # The driver holds each built piece's buffers: the heap follows the course standing.
                    table.note(f"{scenes[0]}, heap MB (objects alive) after warm-up -> end ({options.long_seconds:g} s)",
                               f"{start} ({long.get('objects_alive_after_warm_up', '-')}) -> {end} "
                               f"({long.get('objects_alive_final', '-')}), {heap_trend(start, end)}")
    browser_ratio(table, options)
    table.print()


if __name__ == "__main__":
    main()
