#!/usr/bin/python3
"""The balancing report end to end on a tiny configuration: every chart is in the page."""
import base64
import re
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
TOOL = ROOT / "tools" / "balance" / "balance.py"
sys.path.insert(0, str(TOOL.parent))
import balance  # noqa: E402

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else str(ROOT / "build" / "tumbleway")


def run_tool(*arguments):
    return subprocess.run([sys.executable, str(TOOL), "--program", PROGRAM, *arguments],
                          capture_output=True, text=True, check=False)


class BalanceReport(unittest.TestCase):
    def test_a_tiny_report_holds_every_chart(self):
        with tempfile.TemporaryDirectory() as folder:
            out = Path(folder) / "report.html"
            done = run_tool("--scenes", "Meadow", "--seeds", "2", "--steps", "2500", "--jobs", "2", "--out", str(out))
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertIn("2/2 runs", done.stderr)
            page = out.read_text()
            for chart_id, title in balance.CHARTS:
                found = re.search(f'<img id="{chart_id}" alt="[^"]*" src="data:image/png;base64,([A-Za-z0-9+/=]+)"', page)
                self.assertIsNotNone(found, chart_id)
                self.assertTrue(base64.b64decode(found.group(1)).startswith(b"\x89PNG"), chart_id)
                self.assertIn(title, page)
                self.assertTrue((Path(folder) / "report-charts" / f"{chart_id}.png").exists())
            self.assertIn("<td>Meadow</td>", page)

    def test_bad_arguments_and_a_missing_program_are_refused(self):
        self.assertEqual(run_tool("--seeds", "0").returncode, 2)
        missing = subprocess.run([sys.executable, str(TOOL), "--program", "/nonexistent/tumbleway", "--scenes", "Meadow"],
                                 capture_output=True, text=True, check=False)
        self.assertNotEqual(missing.returncode, 0)
        self.assertIn("no program", missing.stderr)

    def test_game_scenes_and_shop_items_come_from_the_content(self):
        content = ROOT / "content"
        scenes = balance.game_scenes(content)
        self.assertIn("Meadow", scenes)
        for kind, name, price in balance.shop_items(content):
            self.assertIn(kind, ("skin", "background"))
            self.assertGreaterEqual(price, 0, name)


if __name__ == "__main__":
    unittest.main()
