"""A preference store made here, with the game's layout and the values a test starts from, put
into the browser's storage by a same-origin page before the game opens: the game then finds it as
it finds the store of an earlier visit. The shipped page takes no data from its address."""
import base64
import os
import sqlite3
import tempfile
from contextlib import closing

# The marks and the table a store of the game carries ("TWAY", layout 1); one without them is
# put aside by the game as not its own.
APPLICATION_ID = 0x54574159
LAYOUT_VERSION = 1


def store_bytes(values):
    with tempfile.TemporaryDirectory(prefix="tumbleway-prepared-") as folder:
        path = os.path.join(folder, "prefs.sqlite")
        with closing(sqlite3.connect(path)) as connection:
            connection.execute(f"PRAGMA application_id = {APPLICATION_ID}")
            connection.execute(f"PRAGMA user_version = {LAYOUT_VERSION}")
            connection.execute("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID")
            connection.executemany("INSERT INTO prefs VALUES (?, ?)", values.items())
            connection.commit()
        with open(path, "rb") as file:
            return file.read()


async def put_store(page, base, values):
    """Replaces the game's store in the browser's storage with one holding `values`, through the
    probe page of the same origin (its /data is the same IndexedDB folder as the game's)."""
    await page.send("Page.navigate", url=f"{base}/probe/index.html")
    await page.wait_for("window.probeState && window.probeState.frames > 2 && tumblewayStorage.available"
                        " && !tumblewayStorage.busy", what="the probe page with its storage")
    encoded = base64.b64encode(store_bytes(values)).decode("ascii")
    syncs = await page.evaluate(f"""(() => {{
        for (const name of FS.readdir('/data'))
            if (name.startsWith('prefs.sqlite')) FS.unlink('/data/' + name);
        const text = atob('{encoded}');
        const bytes = new Uint8Array(text.length);
        for (let i = 0; i < text.length; i += 1) bytes[i] = text.charCodeAt(i);
        FS.writeFile('/data/prefs.sqlite', bytes);
        const before = tumblewayStorage.syncs;
        saveStorage(FS);
        return before;
    }})()""")
    await page.wait_for(f"tumblewayStorage.syncs > {syncs} && !tumblewayStorage.busy",
                        what="the prepared store saved to the browser's storage")
