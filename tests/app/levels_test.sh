#!/usr/bin/env bash
# The winnable levels played from boot, by input alone, and checked over the trace; and the shop
# before play, with what it unlocks in play.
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
# A stored progress at the level, so that the boot scene opens it: from_level NAME LEVEL [MONEY
# [UPGRADE_LEVEL]].
from_level() {
  mkdir -p "$data/$1"
  printf '{"s":"{\\"Level\\":%d,\\"MoneyAmount\\":%d,\\"SoundSwitcher\\":0,\\"UpgradeLevel\\":%d}"}\n' \
    "$2" "${3:-0}" "${4:-0}" >"$data/$1/prefs.json"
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

post=$(index_of Watchpost)
from_level watchpost "$post" 500 1
out=$("$sneak" --headless --frames 260 --trace --data-dir "$data/watchpost" --input "$here/watchpost_shop.input" 2>&1)
expect "shop: the first step for money" '"event":"upgrade","level":2,"paid":"money","price":80}'
expect "shop: the second step unlocks the pistol" '"event":"upgrade","level":3,"paid":"money","price":120}'
expect "shop: the pistol appears on its point" '"event":"spawn","object":"Pistol Point","type":"Pistol"'
expect "shop: the steps are saved before play" '"event":"save".*UpgradeLevel[^0-9]*3}'
expect "shop: the pistol slot opens as play begins" '"event":"slot","type":"Pistol","what":"open","uses":0}'
expect "shop: the pistol picked up" '"event":"weapon","object":"Pistol","what":"pickup","type":"Pistol"'
expect "shop: its slot selected" '"event":"slot","type":"Pistol","what":"select","uses":3}'
expect "shop: the pistol used on the guard" '"event":"weapon","object":"Pistol","what":"use","type":"Pistol","uses":[0-9]*,"target":"East"'
[ "$(echo "$out" | grep -c '"event":"upgrade"')" = 2 ] || fail "shop: other than two steps bought"
echo "$out" | grep '"event":"slot","type":"Rifle"' && fail "shop: the rifle's slot opened at level 3"

[ "$failures" = 0 ] || { echo "$failures failed"; exit 1; }
