#!/usr/bin/env bash
# The winnable levels played from boot, by input alone, and checked over the trace.
set -u
sneak="$1"
content="$2"
here="$(dirname "$0")"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
. "$here/level_runs.sh"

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

[ "$failures" = 0 ] || { echo "$failures failed"; exit 1; }
