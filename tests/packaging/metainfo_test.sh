#!/usr/bin/env bash
# The AppStream metainfo: valid even to the pedantic validator (but for the upper-case letter of
# the id, kept on purpose as the file says), and its screenshot is the picture the build took of
# the game, of the size the metainfo gives.
# usage: metainfo_test.sh METAINFO SCREENSHOT_FOLDER        (exit 77: appstreamcli is missing)
set -euo pipefail
metainfo=$1 screenshots=$2
command -v appstreamcli >/dev/null || { echo "skipped: appstreamcli is not installed"; exit 77; }
fail() { echo "$*"; exit 1; }

report=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) || { echo "$report"; fail "the metainfo is not valid"; }
notes=$(grep -E '^[EWIP]: ' <<<"$report" | grep -v ' cid-contains-uppercase-letter ' || true)
[ -z "$notes" ] || { echo "$report"; fail "the validator has notes on the metainfo"; }

# What software centres show beside the description.
for tag in '<project_license>' '<developer_name>' '<url type="homepage">' '<update_contact>' '<release version=.*date=' '<li>'; do
  grep -q "$tag" "$metainfo" || fail "the metainfo lacks $tag"
done

image=$(sed -n 's|.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">\(.*\)</image>.*|\1 \2 \3|p' "$metainfo")
read -r width height url <<<"$image"
[ -n "${url:-}" ] || fail "no source screenshot in the metainfo"
picture=$screenshots/$(basename "$url")
[ -f "$picture" ] || fail "the build made no $picture for $url"
[ "$(od -An -c -j1 -N3 "$picture" | tr -d ' ')" = PNG ] || fail "$picture is not a PNG"
# The PNG header's width and height: four big-endian bytes each, from byte 16.
read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 "$picture")
[ $(((w1 << 24) + (w2 << 16) + (w3 << 8) + w4)) = "$width" ] && [ $(((h1 << 24) + (h2 << 16) + (h3 << 8) + h4)) = "$height" ] ||
  fail "$picture is not ${width}x${height}"
# A drawn scene does not compress as an empty frame does (a black 1280x720 PNG is a few kB).
[ "$(stat -c %s "$picture")" -gt 100000 ] || fail "$picture looks empty"
echo "valid; screenshot $(basename "$picture") ${width}x${height}"
