#!/usr/bin/python3
"""The balancing report: plays seeded autopilot runs of every background in parallel and writes
one self-contained HTML page of charts about how each background plays.

    tools/balance/balance.py --program build/tumbleway --out build/balance/report.html

Every run is a headless `tumbleway --autopilot --seed N` with its own data folder, so the runs
repeat exactly and never touch the player's progress. Charts are PNGs inlined in the page; they
are also written beside it, one file each.
"""

import argparse
import base64
import concurrent.futures
import html
import io
import json
import os
import statistics
import subprocess
import sys
import tempfile
import threading
from pathlib import Path

import matplotlib

matplotlib.use("Agg")
import matplotlib.ticker  # noqa: E402
import matplotlib.pyplot as plt  # noqa: E402  (the backend is chosen first)

ROOT = Path(__file__).resolve().parents[2]

# Every chart of the report, in page order: id, title.
CHARTS = [
    ("score-distribution", "Score distribution"),
    ("deaths-by-segment", "Falls per segment template"),
    ("deaths-per-minute", "Falls per minute spent on each segment template"),
    ("gems-per-run", "Gems per run"),
    ("runs-to-afford", "Runs needed to afford each shop item"),
    ("difficulty-vs-distance", "Difficulty against distance"),
    ("segment-mix", "Segment mix"),
    ("step-times", "Physics step time percentiles"),
]

# Figures of the --stats line that time the machine rather than the run.
TIMING_FIGURES = ("step_us_p50", "step_us_p99", "step_us_max")


def parse_arguments(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--program", default=str(ROOT / "build" / "tumbleway"), help="the tumbleway program")
    parser.add_argument("--content", default=str(ROOT / "content"), help="the content folder (scene list, shop)")
    parser.add_argument("--scenes", nargs="*", help="backgrounds to play (default: every game scene)")
    parser.add_argument("--seeds", type=int, default=6, help="seeded runs per background")
    parser.add_argument("--first-seed", type=int, default=1)
    parser.add_argument("--steps", type=int, default=15000, help="physics steps per run (0.02 s each)")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2, help="runs played at once")
    parser.add_argument("--out", default=str(ROOT / "build" / "balance" / "report.html"))
    args = parser.parse_args(argv)
    if args.seeds < 1 or args.steps < 1 or args.jobs < 1:
        parser.error("--seeds, --steps and --jobs must be at least 1")
    return args


def game_scenes(content):
    """The scenes of the scene list that play a course (they hold a SceneManager)."""
    project = json.loads((content / "project.json").read_text())
    scenes = []
    for name in project["scenes"]:
        path = content / "scenes" / f"{name}.json"
        if path.exists() and '"SceneManager"' in path.read_text():
            scenes.append(name)
    return scenes


def find_lists(node, keys, found):
    """Collects every list under one of `keys` anywhere in a JSON tree."""
    if isinstance(node, dict):
        for key, value in node.items():
            if key in keys and isinstance(value, list):
                found.setdefault(key, []).extend(value)
            else:
                find_lists(value, keys, found)
    elif isinstance(node, list):
        for value in node:
            find_lists(value, keys, found)
    return found


def shop_items(content):
    """(kind, name, price) of every item sold in the main menu's shop, if there is one."""
    items = []
    project = json.loads((content / "project.json").read_text())
    for scene in project["scenes"]:
        path = content / "scenes" / f"{scene}.json"
        if not path.exists():
            continue
        lists = find_lists(json.loads(path.read_text()), ("playerButtons", "BGButtons"), {})
        for key, kind in (("playerButtons", "skin"), ("BGButtons", "background")):
            for item in lists.get(key, []):
                if isinstance(item, dict) and "name" in item:
                    items.append((kind, item["name"], int(item.get("price", 0))))
    return items


class Progress:
    """A one-line progress bar on standard error."""

    def __init__(self, total):
        self.total, self.done, self.lock = total, 0, threading.Lock()
        self.draw()

    def step(self):
        with self.lock:
            self.done += 1
            self.draw()

    def draw(self):
        width = 30
        filled = width * self.done // max(self.total, 1)
        sys.stderr.write(f"\r[{'#' * filled}{'.' * (width - filled)}] {self.done}/{self.total} runs")
        if self.done == self.total:
            sys.stderr.write("\n")
        sys.stderr.flush()


def play(program, scene, seed, steps, work):
    """One seeded autopilot run: its --stats figures and its per-run records."""
    folder = work / f"{scene}-{seed}"
    folder.mkdir(parents=True, exist_ok=True)
    log = folder / "runs.jsonl"
    command = [program, "--headless", "--scene", scene, "--autopilot", "--seed", str(seed), "--steps", str(steps),
               "--stats", "--data-dir", str(folder / "data"), "--stats-file", str(log)]
    done = subprocess.run(command, capture_output=True, text=True, check=False)
    if done.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} exited with {done.returncode}: {done.stderr.strip()[-500:]}")
    stats = json.loads(done.stdout.strip().splitlines()[-1])
    runs = [json.loads(line) for line in log.read_text().splitlines() if line.strip()] if log.exists() else []
    return {"scene": scene, "seed": seed, "stats": stats, "runs": runs}


def play_all(args, scenes, work):
    jobs = [(scene, seed) for scene in scenes for seed in range(args.first_seed, args.first_seed + args.seeds)]
    progress = Progress(len(jobs))
    results = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = [pool.submit(play, args.program, scene, seed, args.steps, work) for scene, seed in jobs]
        for future in concurrent.futures.as_completed(futures):
            results.append(future.result())
            progress.step()
    results.sort(key=lambda r: (scenes.index(r["scene"]), r["seed"]))
    return results


def summarise(results, scenes):
    """Per background: its finished runs and its figures summed over the seeds."""
    summary = {}
    for scene in scenes:
        mine = [r for r in results if r["scene"] == scene]
        tables = {}
        for table in ("deaths_by_segment", "seconds_by_segment", "segments_by_template"):
            totals = {}
            for r in mine:
                for key, value in r["stats"].get(table, {}).items():
                    totals[key] = totals.get(key, 0) + value
            tables[table] = totals
        summary[scene] = {
            "runs": [run for r in mine for run in r["runs"]],
            "tables": tables,
            "timing": [{k: r["stats"].get(k, 0.0) for k in TIMING_FIGURES} for r in mine],
        }
    return summary


def chart_png(figure):
    buffer = io.BytesIO()
    figure.savefig(buffer, format="png", dpi=96, bbox_inches="tight")
    plt.close(figure)
    return buffer.getvalue()


def bar_chart(labels, values, xlabel, colour):
    figure, axes = plt.subplots(figsize=(8, max(2.0, 0.35 * len(labels) + 1.0)))
    axes.barh(labels, values, color=colour)
    axes.invert_yaxis()
    axes.set_xlabel(xlabel)
    axes.grid(axis="x", alpha=0.3)
    return figure


def per_scene_bars(summary, table_of, xlabel, colour):
    """One horizontal bar per (background, key) pair, largest first within each background."""
    labels, values = [], []
    for scene, data in summary.items():
        for key, value in sorted(table_of(data).items(), key=lambda kv: -kv[1]):
            labels.append(f"{scene}: {key}" if len(summary) > 1 else key)
            values.append(value)
    if not labels:
        labels, values = ["(no data)"], [0]
    return bar_chart(labels, values, xlabel, colour)


def deaths_per_minute(data):
    falls = data["tables"]["deaths_by_segment"]
    return {segment: falls.get(segment, 0) / (seconds / 60.0)
            for segment, seconds in data["tables"]["seconds_by_segment"].items() if seconds > 0}


def make_charts(summary, items):
    charts = {}
    scenes = list(summary)

    figure, axes = plt.subplots(figsize=(8, 4))
    every = [run["score"] for s in scenes for run in summary[s]["runs"]]
    # One set of bins for all backgrounds, drawn as outlines so that they stay readable together.
    bins = list(matplotlib.ticker.MaxNLocator(20).tick_values(min(every), max(every))) if every else 10
    for scene in scenes:
        scores = [run["score"] for run in summary[scene]["runs"]]
        if scores:
            axes.hist(scores, bins=bins, histtype="step", linewidth=2, label=f"{scene} (median {statistics.median(scores):.1f})")
    axes.set_xlabel("score (metres)")
    axes.set_ylabel("runs")
    if any(summary[s]["runs"] for s in scenes):
        axes.legend()
    charts["score-distribution"] = chart_png(figure)

    charts["deaths-by-segment"] = chart_png(per_scene_bars(summary, lambda d: d["tables"]["deaths_by_segment"], "falls", "#c0504d"))
    charts["deaths-per-minute"] = chart_png(per_scene_bars(summary, deaths_per_minute, "falls per minute on the segment", "#e46c0a"))

    figure, axes = plt.subplots(figsize=(8, 4))
    gems = [[run["gems"] for run in summary[s]["runs"]] or [0] for s in scenes]
    axes.boxplot(gems, labels=scenes, vert=True)
    axes.set_ylabel("gems banked per run")
    charts["gems-per-run"] = chart_png(figure)

    mean_gems = {s: statistics.mean([run["gems"] for run in summary[s]["runs"]]) if summary[s]["runs"] else 0.0 for s in scenes}
    labels, values = [], []
    for kind, name, price in items:
        for scene in scenes:
            labels.append(f"{name} ({kind}, {price}) in {scene}" if len(scenes) > 1 else f"{name} ({kind}, {price})")
            values.append(price / mean_gems[scene] if mean_gems[scene] > 0 else 0.0)
    if not labels:
        labels, values = ["(no shop items found)"], [0]
    charts["runs-to-afford"] = chart_png(bar_chart(labels, values, "runs at the mean gems per run", "#4f81bd"))

    figure, axes = plt.subplots(figsize=(8, 4))
    for scene in scenes:
        fallen = [run for run in summary[scene]["runs"] if run.get("difficulty") is not None]
        axes.scatter([run["score"] for run in fallen], [run["difficulty"] for run in fallen], s=14, alpha=0.7, label=scene)
    axes.set_xlabel("score at the fall (metres)")
    axes.set_ylabel("game difficulty")
    if any(summary[s]["runs"] for s in scenes):
        axes.legend()
    charts["difficulty-vs-distance"] = chart_png(figure)

    charts["segment-mix"] = chart_png(per_scene_bars(summary, lambda d: d["tables"]["segments_by_template"], "segments built", "#9bbb59"))

    figure, axes = plt.subplots(figsize=(8, 3.5))
    width = 0.25
    for i, figure_name in enumerate(TIMING_FIGURES):
        values = [statistics.median([t[figure_name] for t in summary[s]["timing"]]) for s in scenes]
        axes.bar([x + (i - 1) * width for x in range(len(scenes))], values, width, label=figure_name)
    axes.set_xticks(range(len(scenes)), scenes)
    axes.set_ylabel("µs (median over the seeds)")
    axes.legend()
    charts["step-times"] = chart_png(figure)
    return charts


def run_table(summary):
    rows = []
    for scene, data in summary.items():
        runs = data["runs"]
        scores = [run["score"] for run in runs]
        gems = [run["gems"] for run in runs]
        rows.append("<tr>" + "".join(f"<td>{html.escape(str(v))}</td>" for v in (
            scene, len(runs),
            f"{statistics.median(scores):.1f}" if scores else "-",
            f"{max(scores):.1f}" if scores else "-",
            f"{statistics.mean(gems):.1f}" if gems else "-")) + "</tr>")
    return ("<table><tr><th>background</th><th>runs</th><th>median score</th><th>best score</th>"
            "<th>gems per run</th></tr>" + "".join(rows) + "</table>")


def write_report(args, summary, charts, out):
    sections = []
    for chart_id, title in CHARTS:
        data = base64.b64encode(charts[chart_id]).decode("ascii")
        sections.append(f'<section><h2>{html.escape(title)}</h2>'
                        f'<img id="{chart_id}" alt="{html.escape(title)}" src="data:image/png;base64,{data}"></section>')
    page = f"""<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Tumbleway balancing report</title>
<style>body{{font-family:sans-serif;max-width:60em;margin:2em auto;color:#222}}
table{{border-collapse:collapse}}td,th{{border:1px solid #ccc;padding:0.2em 0.6em}}img{{max-width:100%}}</style>
</head><body>
<h1>Tumbleway balancing report</h1>
<p>{args.seeds} seeded autopilot runs of {args.steps} physics steps per background (seeds {args.first_seed}
to {args.first_seed + args.seeds - 1}); a run here is one life from the start to a fall.</p>
{run_table(summary)}
{''.join(sections)}
</body></html>
"""
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_text(page)
    charts_dir = out.with_name(out.stem + "-charts")
    charts_dir.mkdir(exist_ok=True)
    for chart_id, png in charts.items():
        (charts_dir / f"{chart_id}.png").write_bytes(png)


def main(argv):
    args = parse_arguments(argv)
    content = Path(args.content)
    scenes = args.scenes or game_scenes(content)
    if not scenes:
        sys.exit("balance: no game scene found in " + str(content / "project.json"))
    if not os.access(args.program, os.X_OK):
        sys.exit(f"balance: no program at {args.program} (build it first: make build)")
    with tempfile.TemporaryDirectory(prefix="tumbleway-balance-") as work:
        results = play_all(args, scenes, Path(work))
    summary = summarise(results, scenes)
    out = Path(args.out)
    write_report(args, summary, make_charts(summary, shop_items(content)), out)
    print(f"balance: report written to {out}")


if __name__ == "__main__":
    main(sys.argv[1:])
