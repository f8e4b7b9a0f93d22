#!/usr/bin/env bash
# The browser toolchain's compile check passes on units that build and fails, naming it, on one
# that does not (here: a floating-point std::from_chars, which that libc++ lacks).
# Usage: em_compile_check_test.sh SOURCE_DIR WORK_DIR. Exit 77 (skipped) without em++.
set -euo pipefail
source_dir=$1
work=$2
command -v em++ >/dev/null || exit 77
rm -rf "$work"
mkdir -p "$work/good" "$work/bad"
cat > "$work/good/portable.cpp" <<'CPP'
#include "engine/core/decimal_text.h"
#include "engine/core/routine.h"
double half() { return engine::parseDecimal("0.5").value_or(0.0); }
CPP
cat > "$work/bad/float_from_chars.cpp" <<'CPP'
#include <charconv>
double parse(const char* text, const char* end) {
    double value = 0.0;
    std::from_chars(text, end, value);
    return value;
}
CPP
"$source_dir/scripts/em-compile-check" "$work/out-good" 1 "$work/good" >"$work/good.log" 2>&1 ||
  { cat "$work/good.log"; echo "FAIL: a portable unit was refused"; exit 1; }
if "$source_dir/scripts/em-compile-check" "$work/out-bad" 1 "$work/bad" "$work/good" >"$work/bad.log" 2>&1; then
  echo "FAIL: a unit that does not build passed"
  exit 1
fi
grep -q "float_from_chars.cpp" "$work/bad.log" || { cat "$work/bad.log"; echo "FAIL: the failing unit is not named"; exit 1; }
echo "ok"
