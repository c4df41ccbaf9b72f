#!/usr/bin/env bash
# The sneak program from the outside: flags, exit codes, the trace and the dump.
set -u
sneak="$1"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
failures=0
check() {  # check NAME EXPECTED_RC ACTUAL_RC
  if [ "$2" != "$3" ]; then echo "FAIL $1: exit code $3, expected $2"; failures=$((failures + 1)); else echo "ok   $1"; fi
}

out=$("$sneak" --headless --frames 120 --trace --data-dir "$data" 2>/dev/null); rc=$?
check "boot run exits 0" 0 $rc
echo "$out" | grep -q '^{"frame":0,"event":"scene","index":0,"name":"Boot"}$' || { echo "FAIL boot scene load not traced: $out"; failures=$((failures + 1)); }

"$sneak" --headless --bogus >/dev/null 2>&1; check "unknown flag" 2 $?
"$sneak" --headless --frames ten >/dev/null 2>&1; check "bad frame count" 2 $?
"$sneak" --headless --dt 0 >/dev/null 2>&1; check "bad frame time" 2 $?
"$sneak" --headless --ads sometimes >/dev/null 2>&1; check "bad advert answer" 2 $?
"$sneak" --headless --frames 2 --ads none --data-dir "$data" >/dev/null 2>&1; check "scripted adverts" 0 $?
err=$("$sneak" --headless --scene 99 --data-dir "$data" 2>&1 >/dev/null); rc=$?
check "scene outside the build" 2 $rc
echo "$err" | grep -q -- '--scene 99 is not in the build, which has scenes 0 to ' || { echo "FAIL scene outside the build not explained: $err"; failures=$((failures + 1)); }

# An input script that cannot be read is a bad command line, never an empty script.
err=$("$sneak" --headless --frames 2 --input "$data" --data-dir "$data" 2>&1 >/dev/null); rc=$?
check "input script that is a folder" 2 $rc
echo "$err" | grep -q 'it is a folder' || { echo "FAIL folder as input script not explained: $err"; failures=$((failures + 1)); }
err=$("$sneak" --headless --frames 2 --input /proc/self/mem --data-dir "$data" 2>&1 >/dev/null); rc=$?
check "input script that fails to read" 2 $rc
echo "$err" | grep -q 'reading it failed' || { echo "FAIL failed read of the input script not explained: $err"; failures=$((failures + 1)); }
printf '0 key left down\n' | "$sneak" --headless --frames 2 --input /dev/stdin --data-dir "$data" >/dev/null 2>&1
check "input script from a pipe" 0 $?

printf '0 key left down\n1 fly away\n' >"$data/bad.input"
err=$("$sneak" --headless --input "$data/bad.input" --data-dir "$data" 2>&1 >/dev/null); rc=$?
check "bad input script" 2 $rc
echo "$err" | grep -q 'bad.input:2:' || { echo "FAIL bad script line not named: $err"; failures=$((failures + 1)); }

dump=$("$sneak" --headless --frames 0 --dump --data-dir "$data" 2>/dev/null)
echo "$dump" | grep -q '"scene":"Boot"' || { echo "FAIL dump has no scene tree: $dump"; failures=$((failures + 1)); }

# Mesa unloads its driver at exit, which hides the origin of the allocations it never frees
# from the leak checker; leaks of our own are covered by every other run.
ASAN_OPTIONS=detect_leaks=0 "$sneak" --screenshot "$data/shot.png" --frames 3 --data-dir "$data" >/dev/null 2>&1
check "screenshot run" 0 $?
head -c 8 "$data/shot.png" | od -An -tx1 | grep -q '89 50 4e 47 0d 0a 1a 0a' || { echo "FAIL no PNG written"; failures=$((failures + 1)); }

fresh="$data/fresh"
out=$("$sneak" --headless --frames 10 --trace --data-dir "$fresh" 2>/dev/null); rc=$?
check "first launch exits 0" 0 $rc
echo "$out" | grep -q '"event":"scene","index":1,"name":"Level1"' || { echo "FAIL level 1 did not open: $out"; failures=$((failures + 1)); }
echo "$out" | grep -q '"event":"state","state":"Preporations"' || { echo "FAIL no Preporations: $out"; failures=$((failures + 1)); }
[ ! -e "$fresh/prefs.json" ] || { echo "FAIL the boot saved something: $(cat "$fresh/prefs.json")"; failures=$((failures + 1)); }

printf '5 click RestartButton\n' >"$data/restart.input"
out=$("$sneak" --headless --frames 10 --trace --data-dir "$fresh" --input "$data/restart.input" 2>/dev/null)
[ "$(echo "$out" | grep -c '"event":"scene","index":1,')" = 2 ] || { echo "FAIL the restart did not reload level 1: $out"; failures=$((failures + 1)); }
[ "$(echo "$out" | grep -c '"state":"Preporations"')" = 2 ] || { echo "FAIL no second Preporations: $out"; failures=$((failures + 1)); }

[ $failures -eq 0 ]
