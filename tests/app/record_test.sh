#!/usr/bin/env bash
# sneak --record: a run's input written as an input script replays to the very same trace,
# headless, and from a run played in a window (under Xvfb when there is no display).
set -u
sneak="$1"
content="$2"
here=$(dirname "$0")
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

# A scripted headless run at the cellblock (a proving level) (keys, a tap, the stick, the pad, the player leaving
# the window and a click among them),
# recorded; its record replayed, and the replay recorded again.
cat "$here/cellblock.input" >"$data/played.input"
printf '20 tap 270 800\n300 window away\n330 window back\n400 stick 0.3 -0.8\n430 stick 0 0\n' >>"$data/played.input"
printf '440 pad stick 0 1\n445 pad stick 0 0\n446 pad disconnected\n450 click RestartButton\n' >>"$data/played.input"
"$sneak" --content "$content" --headless --scene 5 --frames 600 --trace --data-dir "$data/a" --input "$data/played.input" \
  --record "$data/rec.input" >"$data/played.trace" 2>/dev/null || fail "the recorded run failed"
"$sneak" --content "$content" --headless --scene 5 --trace --data-dir "$data/b" --input "$data/rec.input" \
  --record "$data/again.input" >"$data/replayed.trace" 2>/dev/null || fail "the replay failed"
[ -s "$data/played.trace" ] || fail "the recorded run traced nothing"
cmp -s "$data/played.trace" "$data/replayed.trace" ||
  fail "the replay's trace differs: $(diff "$data/played.trace" "$data/replayed.trace" | head -5)"
cmp -s "$data/rec.input" "$data/again.input" ||
  fail "the replay records differently: $(diff "$data/rec.input" "$data/again.input" | head -5)"
tail -n 1 "$data/rec.input" | grep -qx '600 end' || fail "the record does not end with the run's length: $(tail -n 1 "$data/rec.input")"
grep -qx '0 dt 0.016666668' "$data/rec.input" || fail "the record has no frame time: $(head -n 3 "$data/rec.input")"
grep -qx '450 click RestartButton' "$data/rec.input" || fail "the click is not recorded"
grep -qx '300 window away' "$data/rec.input" || fail "the player leaving the window is not recorded"
grep -q '"event":"pause","reason":"window","held":true' "$data/replayed.trace" || fail "the window's pause was not replayed"
[ "$(grep -c '"state":"Preporations"' "$data/replayed.trace")" = 2 ] || fail "the replayed click did not restart the level"

"$sneak" --headless --frames 1 --record "$data/no/such/folder/rec.input" >/dev/null 2>&1
[ $? -eq 2 ] || fail "a record file that cannot be written is not a bad command line"

# In a window the frame times are the display's: the record keeps them, and the replay
# without a window meets the same trace, adverts answered by the same overlays.
window() {
  if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1024x1024x24" "$@"; fi
}
if command -v xvfb-run >/dev/null || [ -n "${DISPLAY:-}" ]; then
  # Mesa unloads its driver at exit, which hides the origin of the allocations it never
  # frees from the leak checker.
  ASAN_OPTIONS=detect_leaks=0 window "$sneak" --content "$content" --scene 5 --frames 300 --trace --data-dir "$data/w" \
    --input "$data/played.input" --record "$data/window.input" >"$data/window.trace" 2>"$data/window.err" ||
    fail "the run in a window failed: $(tail -n 3 "$data/window.err")"
  "$sneak" --content "$content" --headless --scene 5 --trace --ads overlay --data-dir "$data/h" --input "$data/window.input" \
    >"$data/headless.trace" 2>/dev/null || fail "the window's replay failed"
  [ "$(grep -c ' dt ' "$data/window.input")" -gt 1 ] || fail "the window's frame times were not recorded"
  cmp -s "$data/window.trace" "$data/headless.trace" ||
    fail "the window's replay differs: $(diff "$data/window.trace" "$data/headless.trace" | head -5)"
else
  echo "skip the window run: no display and no xvfb-run"
fi

[ $failures -eq 0 ] && echo "ok   record and replay"
[ $failures -eq 0 ]
