#!/usr/bin/env bash
# The Debian package of a build: made with CPack, unpacked into a scratch root with dpkg -x, and
# the program started headless from there. It must find the content installed beside it.
# usage: package_test.sh CPACK BUILD_DIR        (exit 77: the Debian tools are missing)
set -euo pipefail
cpack=$1 build=$2
for tool in dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if ! "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"; exit 1
fi
deb=$(find "$scratch/out" -maxdepth 1 -name 'tumbleway_*.deb')
[ -n "$deb" ] || { echo "no .deb written"; cat "$scratch/cpack.log"; exit 1; }
depends=$(dpkg-deb --field "$deb" Depends)
for needed in libsdl2 libopenal1 libbullet libsqlite3 libepoxy libvorbisfile fonts-; do
  [[ $depends == *"$needed"* ]] || { echo "Depends lacks $needed: $depends"; exit 1; }
done

root=$scratch/root
dpkg -x "$deb" "$root"
for file in usr/bin/tumbleway usr/share/tumbleway/project.json usr/share/tumbleway/audio/jump.wav usr/share/tumbleway/audio/music_menu.ogg \
            usr/share/applications/org.tumbleway.Tumbleway.desktop \
            usr/share/metainfo/org.tumbleway.Tumbleway.metainfo.xml \
            usr/share/icons/hicolor/48x48/apps/org.tumbleway.Tumbleway.png usr/share/man/man6/tumbleway.6; do
  [ -e "$root/$file" ] || { echo "the package lacks $file"; exit 1; }
done

# A headless run from the scratch root, with its own home: no development folder may serve.
export HOME=$scratch/home XDG_STATE_HOME=$scratch/state
unset TUMBLEWAY_CONTENT TUMBLEWAY_CONTENT_DIRS XDG_DATA_HOME
"$root/usr/bin/tumbleway" --headless --scene Meadow --steps 300 --stats >"$scratch/stats.json"
grep -q '"steps":300' "$scratch/stats.json" || { echo "no full run:"; cat "$scratch/stats.json"; exit 1; }
grep -q '"segments_built":[1-9]' "$scratch/stats.json" || { echo "no course was built:"; cat "$scratch/stats.json"; exit 1; }
log=$(find "$XDG_STATE_HOME/tumbleway" -name 'tumbleway-*.log' | head -n 1)
grep -qx "content: $root/usr/share/tumbleway" "$log" || { echo "content not from the package:"; cat "$log"; exit 1; }
grep -q "headless" "$root/usr/share/man/man6/tumbleway.6" || { echo "the man page lacks the options"; exit 1; }
[ -f "$HOME/.local/share/tumbleway/prefs.sqlite" ] || { echo "no store in the default data folder"; exit 1; }
echo "installed from $(basename "$deb") and played 300 steps"
