#!/usr/bin/env bash
# The watchpost (a proving level, tests/content/proving) played from boot by input alone and checked over the trace and the dump: the
# camera sends the two guards beside the lane after a hero who walks through its zone and
# leaves the far guard on its rounds; a hero crawling through in the green strip sets off
# nothing; the weapons lying by the start show by the stored upgrade level.
set -u
sneak="$1"
content="$2"
here="$(dirname "$0")"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
. "$here/level_runs.sh"

post=$(index_of Watchpost)
[ -n "$post" ] || { echo "FAIL the build lists no Watchpost"; exit 1; }

from_level walk "$post" 0
out=$("$sneak" --content "$content" --headless --frames 600 --trace --data-dir "$data/walk" --input "$here/watchpost_walk.input" 2>&1)
expect "walk: the boot opens it" '"event":"scene","index":'"$post"',"name":"Watchpost"'
expect "walk: the camera sends two guards" '"event":"alarm","object":"Camera Post","guards":2}'
[ "$(echo "$out" | grep -c '"event":"alarm"')" = 1 ] || fail "walk: not one alarm: $(echo "$out" | grep '"event":"alarm"')"
expect "walk: West chases the hero" '"event":"enemy","object":"West","state":"Chasing","target":"Hero"'
expect "walk: East chases the hero" '"event":"enemy","object":"East","state":"Chasing","target":"Hero"'
refuse "walk: Far keeps its rounds" '"event":"enemy","object":"Far","state":"[^P]'
expect "walk: Far is still on its rounds" '"event":"patrol","object":"Far"'
expect "walk: the alarm sounds" '"event":"sound","object":"alarm","clip":"alarm"'
# Neither guard beside the lane heard or saw the crouching hero before the camera did.
alarm_frame=$(echo "$out" | grep -m1 '"event":"alarm"' | grep -o '"frame":[0-9]*' | cut -d: -f2)
first_chase=$(echo "$out" | grep -m1 '"state":"\(Detection\|Chasing\)"' | grep -o '"frame":[0-9]*' | cut -d: -f2)
[ "${alarm_frame:-x}" = "${first_chase:-y}" ] || fail "walk: a guard was alerted at frame ${first_chase:-never}, the alarm came at ${alarm_frame:-never}"
expect "walk: the alarm switches off" '"event":"alarmOff","object":"Camera Post"'

from_level crawl "$post" 0
out=$("$sneak" --content "$content" --headless --frames 700 --trace --data-dir "$data/crawl" --input "$here/watchpost_crawl.input" 2>&1)
expect "crawl: the boot opens it" '"event":"scene","index":'"$post"',"name":"Watchpost"'
expect "crawl: the hero hides in the strip" '"event":"disguise","object":"Hero","what":"OnCrawling"'
expect "crawl: and crawls out beyond the zone" '"event":"disguise","object":"Hero","what":"OnStopCrawling"'
refuse "crawl: no alarm" '"event":"alarm"'
refuse "crawl: no guard moves" '"state":"\(Detection\|Chasing\|Attack\)"'

# At upgrade level 0 only the knife lies by the start; at the pistol's unlock the pistol too.
from_level bare "$post" 0
out=$("$sneak" --content "$content" --headless --frames 5 --trace --dump --data-dir "$data/bare" 2>&1)
expect "level 0: the knife shows" '"event":"spawn","object":"Knife Point","type":"Knife"'
refuse "level 0: nothing else shows" '"event":"spawn","object":"\(Pistol\|Rifle\) Point"'
unlock=$(grep '"WeaponType": "Pistol"' "$content/data/Weapons.json" | grep -o '"UpgradeToUnlock": [0-9]*' | head -1 | grep -o '[0-9]*$')
from_level armed "$post" "${unlock:-0}"
out=$("$sneak" --content "$content" --headless --frames 5 --dump --data-dir "$data/armed" 2>&1)
expect "dump: the spawner read the upgrade level" '"state":{"upgradeLevel":'"${unlock:-0}"'}'
expect "dump: the knife point's weapon shows" '"state":{"weaponType":"Knife","spawned":true,"showing":true}'
expect "dump: the pistol point's weapon shows" '"state":{"weaponType":"Pistol","spawned":true,"showing":true}'
expect "dump: the rifle point's weapon is hidden" '"state":{"weaponType":"Rifle","spawned":false,"showing":false}'
expect "dump: the hidden rifle is inactive" '"name":"Rifle","active":false'

[ "$failures" = 0 ] || { echo "$failures failed"; exit 1; }
