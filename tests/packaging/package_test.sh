#!/usr/bin/env bash
# The Debian packages of a build: made with CPack, checked for Debian's layout (the program in
# /usr/games, the content in tumbleway-data for every architecture, the docs, the man page's
# sections), passed through lintian when it is installed (no error, no warning), unpacked into a
# scratch root with dpkg -x and the program started headless from there. It must find the content
# installed beside it.
# usage: package_test.sh CPACK BUILD_DIR        (exit 77: the Debian tools are missing)
set -euo pipefail
cpack=$1 build=$2
for tool in dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "$*"; exit 1; }

if ! "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"; exit 1
fi
program_deb=$(find "$scratch/out" -maxdepth 1 -name "tumbleway_*_$(dpkg --print-architecture).deb")
data_deb=$(find "$scratch/out" -maxdepth 1 -name 'tumbleway-data_*_all.deb')
[ -n "$program_deb" ] && [ -n "$data_deb" ] || { ls "$scratch/out"; cat "$scratch/cpack.log"; fail "not both packages written"; }

# Control fields: the program needs its data of the very same version; both are games.
version=$(dpkg-deb --field "$data_deb" Version)
[ "$(dpkg-deb --field "$program_deb" Version)" = "$version" ] || fail "the two packages differ in version"
[ "$(dpkg-deb --field "$data_deb" Architecture)" = all ] || fail "tumbleway-data is not Architecture: all"
depends=$(dpkg-deb --field "$program_deb" Depends)
for needed in "tumbleway-data (= $version)" libsdl2 libopenal1 libbullet libsqlite3 libepoxy libvorbisfile; do
  [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done
data_depends=$(dpkg-deb --field "$data_deb" Depends)
for needed in fonts-quicksand fonts-dejavu-core; do
  [[ $data_depends == *"$needed"* ]] || fail "tumbleway-data's Depends lacks $needed (its fonts link there): $data_depends"
done
for deb in "$program_deb" "$data_deb"; do
  [ "$(dpkg-deb --field "$deb" Section)" = games ] || fail "$(basename "$deb") is not in the games section"
  [[ $(dpkg-deb --field "$deb" Maintainer) != *localhost* ]] || fail "$(basename "$deb"): no real maintainer address"
done

# Where each file goes, and what only the other package may hold.
program_files=$(dpkg-deb --contents "$program_deb" | awk '{print $NF}' | sed 's|^\./||')
data_files=$(dpkg-deb --contents "$data_deb" | awk '{print $NF}' | sed 's|^\./||')
holds() { grep -Fqx "$2" <<<"$1"; }
for file in usr/games/tumbleway usr/share/applications/org.tumbleway.Tumbleway.desktop \
            usr/share/metainfo/org.tumbleway.Tumbleway.metainfo.xml \
            usr/share/icons/hicolor/48x48/apps/org.tumbleway.Tumbleway.png usr/share/man/man6/tumbleway.6.gz \
            usr/share/doc/tumbleway/copyright usr/share/doc/tumbleway/changelog.Debian.gz usr/share/doc/tumbleway/README.md; do
  holds "$program_files" "$file" || fail "tumbleway lacks $file"
done
for file in usr/share/tumbleway/project.json usr/share/tumbleway/audio/jump.wav usr/share/tumbleway/audio/music_menu.ogg \
            usr/share/doc/tumbleway-data/copyright usr/share/doc/tumbleway-data/changelog.Debian.gz; do
  holds "$data_files" "$file" || fail "tumbleway-data lacks $file"
done
! grep -q '^usr/share/tumbleway/' <<<"$program_files" || fail "the content is in the program's package"
! grep -q '^usr/bin/' <<<"$program_files" || fail "the program is in /usr/bin, not /usr/games"

root=$scratch/root
dpkg -x "$program_deb" "$root"
dpkg -x "$data_deb" "$root"
# The fonts are links into Debian's font packages, which resolve on this system.
for font in Quicksand-Regular.ttf Quicksand-Bold.ttf DejaVuSans.ttf; do
  link=$root/usr/share/tumbleway/fonts/$font
  [ -L "$link" ] || fail "$font is not a link to the font package's file"
  [ -f "$(realpath -m "/usr/share/tumbleway/fonts/$(readlink "$link")")" ] ||
    fail "$font links to $(readlink "$link"), which is not on this system"
done
docs=$root/usr/share/doc/tumbleway
head -n 1 "$docs/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not machine-readable"
for licence in Expat OFL-1.1 bitstream-vera; do
  grep -qx "License: $licence" "$docs/copyright" || fail "the copyright file lacks the $licence licence"
done
[[ $(zcat "$docs/changelog.Debian.gz") == "tumbleway ($version) "* ]] || fail "the changelog is not of $version"

# The man page: compressed, with the sections people look for.
man_page=$root/usr/share/man/man6/tumbleway.6.gz
gzip -t "$man_page" || fail "the man page is not gzip-compressed"
man_text=$(zcat "$man_page")  # read once: a grep -q that stops early would fail a pipe under pipefail
sections=$(sed -n 's/^\.SH //p' <<<"$man_text" | tr -d '"')
for section in NAME SYNOPSIS DESCRIPTION OPTIONS CONTROLS FILES ENVIRONMENT "EXIT STATUS"; do
  grep -qx "$section" <<<"$sections" || fail "the man page lacks $section (has: $(tr '\n' ',' <<<"$sections"))"
done
section_text() { sed -n "/^\.SH \"\?$1\"\?\$/,/^\.SH /p" <<<"$man_text"; }
plain_text=$(sed 's/\\-/-/g' <<<"$man_text")
for word in 'headless' 'scene=Desert' 'help'; do
  grep -q -- "$word" <<<"$plain_text" || fail "the man page lacks $word"
done
for word in TUMBLEWAY_CONTENT XDG_DATA_HOME XDG_STATE_HOME; do
  grep -q "$word" <<<"$(section_text ENVIRONMENT)" || fail "ENVIRONMENT lacks $word"
done
for status in 0 1 2; do
  grep -qx "\.B $status" <<<"$(section_text "EXIT STATUS")" || fail "EXIT STATUS lacks $status"
done
title=$(head -n 1 <<<"$man_text")
grep -q '^\.TH TUMBLEWAY 6 "[0-9]\{4\}-[0-9][0-9]-[0-9][0-9]"' <<<"$title" || fail "no section 6 title with a date: $title"

# lintian, as Debian's archive would run it: any error or warning fails.
if command -v lintian >/dev/null; then
  lintian --pedantic --tag-display-limit 0 "$program_deb" "$data_deb" >"$scratch/lintian.log" 2>&1 || true
  if grep -q '^[EW]: ' "$scratch/lintian.log"; then
    cat "$scratch/lintian.log"; fail "lintian reports errors or warnings"
  fi
  grep '^[IPX]: ' "$scratch/lintian.log" || true
else
  echo "lintian is not installed: not run"
fi

# A headless run from the scratch root, with its own home: no development folder may serve.
export HOME=$scratch/home XDG_STATE_HOME=$scratch/state
unset TUMBLEWAY_CONTENT TUMBLEWAY_CONTENT_DIRS XDG_DATA_HOME
"$root/usr/games/tumbleway" --headless --scene Meadow --steps 300 --stats >"$scratch/stats.json"
grep -q '"steps":300' "$scratch/stats.json" || { echo "no full run:"; cat "$scratch/stats.json"; exit 1; }
grep -q '"segments_built":[1-9]' "$scratch/stats.json" || { echo "no course was built:"; cat "$scratch/stats.json"; exit 1; }
log=$(find "$XDG_STATE_HOME/tumbleway" -name 'tumbleway-*.log' | head -n 1)
grep -qx "content: $root/usr/share/tumbleway" "$log" || { echo "content not from the package:"; cat "$log"; exit 1; }
[ -f "$HOME/.local/share/tumbleway/prefs.sqlite" ] || fail "no store in the default data folder"
echo "installed from $(basename "$program_deb") and $(basename "$data_deb") and played 300 steps"
