#!/usr/bin/env bash
# The shop before play, played from boot by input alone and checked over the trace: on the
# watchpost (a proving level, tests/content/proving), from a stored record with money, two upgrade steps bought on the HUD unlock the
# pistol, which appears on its point; its slot opens as play begins, and the hero picks it up and
# shoots a guard with it.
set -u
sneak="$1"
content="$2"
here="$(dirname "$0")"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
. "$here/level_runs.sh"

post=$(index_of Watchpost)
[ -n "$post" ] || { echo "FAIL the build lists no Watchpost"; exit 1; }

from_level shop "$post" 1 1000
out=$("$sneak" --content "$content" --headless --frames 300 --trace --data-dir "$data/shop" --input "$here/watchpost_shop.input" 2>&1)
expect "shop: the first step for money" '"event":"upgrade","level":2,"paid":"money","price":300}'
expect "shop: the second step unlocks the pistol" '"event":"upgrade","level":3,"paid":"money","price":500}'
[ "$(echo "$out" | grep -c '"event":"upgrade"')" = 2 ] || fail "shop: not two steps bought"
expect "shop: the steps are saved" '"event":"save".*MoneyAmount[^0-9]*200[^0-9].*UpgradeLevel[^0-9]*3}'
expect "shop: the pistol appears on its point" '"event":"spawn","object":"Pistol Point","type":"Pistol"}'
expect "shop: the pistol slot opens as play begins" '"event":"slot","type":"Pistol","what":"open","uses":0}'
refuse "shop: the rifle slot stays hidden" '"event":"slot","type":"Rifle"'
expect "shop: the pistol picked up" '"event":"weapon","object":"Pistol","what":"pickup","type":"Pistol"'
expect "shop: its slot is marked" '"event":"slot","type":"Pistol","what":"select","uses":3}'
expect "shop: the pistol used on a guard" '"event":"weapon","object":"Pistol","what":"use","type":"Pistol","uses":2,"target":"East"'
expect "shop: the shot kills" '"event":"shot","target":"East","killed":true'
# Bought before play: every step's line comes before the state that begins play.
started=$(echo "$out" | grep -m1 '"state":"GameStarted"' | grep -o '"frame":[0-9]*' | cut -d: -f2)
bought=$(echo "$out" | grep '"event":"upgrade"' | tail -1 | grep -o '"frame":[0-9]*' | cut -d: -f2)
[ "${bought:-999}" -lt "${started:-0}" ] || fail "shop: the last step at frame ${bought:-never}, play began at ${started:-never}"

[ "$failures" = 0 ] || { echo "$failures failed"; exit 1; }
