#!/usr/bin/python3
"""The interface generators write the committed content byte for byte: a layout changed in the
JSON alone would be lost at the next run of its script."""
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
TOOLS = ROOT / "tools" / "interface"
CONTENT = ROOT / "content"


class InterfaceGenerators(unittest.TestCase):
    def test_the_in_game_interface(self):
        with tempfile.TemporaryDirectory() as folder:
            out = Path(folder) / "Interface.json"
            subprocess.run([sys.executable, str(TOOLS / "interface.py"), str(out)], check=True)
            self.assertEqual(out.read_bytes(), (CONTENT / "templates" / "Scene" / "Interface.json").read_bytes())

    def test_the_main_menu_and_its_shop_buttons(self):
        with tempfile.TemporaryDirectory() as folder:
            out = Path(folder)
            for sub in ("scenes", "templates/UI"):
                (out / sub).mkdir(parents=True)
            subprocess.run([sys.executable, str(TOOLS / "main_menu.py"), str(out)], check=True)
            for written in ("scenes/MainMenu.json", "templates/UI/SkinButton.json", "templates/UI/BackgroundButton.json"):
                self.assertEqual((out / written).read_bytes(), (CONTENT / written).read_bytes(), written)


if __name__ == "__main__":
    unittest.main()
