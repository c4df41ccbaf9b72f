#!/usr/bin/env bash
# The winnable levels played from boot, by input alone, and checked over the trace.
set -u
sneak="$1"
content="$2"
here="$(dirname "$0")"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
expect() {  # expect NAME PATTERN: a line of the trace matches
  if echo "$out" | grep -q -- "$2"; then echo "ok   $1"; else fail "$1: no line matches $2"; fi
}
# The build index of a scene, by its name: level N of the progress is scene N.
index_of() { grep -o '"scenes/[^"]*"' "$content/build.json" | grep -n "/$1.json\"" | cut -d: -f1 | awk '{print $1 - 1}'; }
# A stored progress at the level, so that the boot scene opens it.
from_level() {
  mkdir -p "$data/$1"
  printf '{"s":"{\\"Level\\":%d,\\"MoneyAmount\\":0,\\"SoundSwitcher\\":0,\\"UpgradeLevel\\":0}"}\n' "$2" >"$data/$1/prefs.json"
}

yard=$(index_of Switchyard)
from_level switchyard "$yard"
out=$("$sneak" --headless --frames 520 --trace --data-dir "$data/switchyard" --input "$here/switchyard.input" 2>&1)
expect "switchyard: the boot opens it" '"event":"scene","index":'"$yard"',"name":"Switchyard"'
expect "switchyard: its exit stands open" '"event":"exit","open":true,"objective":"Open"'
expect "switchyard: a crate on the way breaks" '"event":"destroyed","object":"Crate"'
expect "switchyard: the switch opens the shutter" '"event":"remote","object":"Door Switch","what":"open"'
expect "switchyard: the bush beside the path breaks" '"event":"destroyed","object":"Bush"'
expect "switchyard: won" '"event":"state","state":"LevelCompleted"'
expect "switchyard: the car drives off" '"event":"car","object":"Car"'
[ "$(echo "$out" | grep -c '"state":"LevelCompleted"')" = 1 ] || fail "switchyard: won more than once"
echo "$out" | grep -q '"objectives"' && fail "switchyard: an open level sounded the objective"

block=$(index_of Cellblock)
from_level cellblock "$block"
out=$("$sneak" --headless --frames 560 --trace --data-dir "$data/cellblock" --input "$here/cellblock_escape.input" 2>&1)
expect "cellblock: the boot opens it" '"event":"scene","index":'"$block"',"name":"Cellblock"'
expect "cellblock: its exit starts shut" '"event":"exit","open":false,"objective":"Prisoners"'
freed=$(echo "$out" | grep '"what":"freed"' | sed 's/.*"object":"\([^"]*\)".*/\1/' | tr '\n' ,)
[ "$freed" = "Prisoner 1,Prisoner 2,Prisoner 3," ] && echo "ok   cellblock: the three freed, once each" \
  || fail "cellblock: the prisoners freed were $freed"
opened=$(echo "$out" | grep -n '"event":"exit","open":true' | cut -d: -f1)
last=$(echo "$out" | grep -n '"event":"prisoners","left":0' | cut -d: -f1)
[ -n "$opened" ] && [ -n "$last" ] && [ "$opened" -gt "$last" ] && echo "ok   cellblock: the gates open on the last rescue" \
  || fail "cellblock: the gates did not open after the last rescue"
expect "cellblock: the objective sounds" '"event":"sound","object":"objectives"'
echo "$out" | grep -q '"event":"capture"' && fail "cellblock: a guard caught someone on the way"
expect "cellblock: won" '"event":"state","state":"LevelCompleted"'
expect "cellblock: the car drives off" '"event":"car","object":"Car"'

[ "$failures" = 0 ] || { echo "$failures failed"; exit 1; }
