#!/usr/bin/env bash
# The proving levels (tests/content/proving) played by input alone and checked over the trace: the
# winnable ones from boot, the guardhouse from its own start.
set -u
sneak="$1"
content="$2"
here="$(dirname "$0")"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
. "$here/level_runs.sh"

yard=$(index_of Switchyard)
from_level switchyard "$yard"
out=$("$sneak" --content "$content" --headless --frames 520 --trace --data-dir "$data/switchyard" --input "$here/switchyard.input" 2>&1)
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
out=$("$sneak" --content "$content" --headless --frames 560 --trace --data-dir "$data/cellblock" --input "$here/cellblock_escape.input" 2>&1)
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

# The guardhouse's guards, as its screenshots show them: the hero walks into a cone and is caught;
# the hero hides in the colour zone while chased and the guard gives up.
house=$(index_of Guardhouse)
events() { grep -E '"event":"(enemy|capture|state|sound)"' | sed 's/^{"frame":[0-9]*,//'; }
out=$("$sneak" --content "$content" --headless --scene "$house" --frames 400 --trace --data-dir "$data/guardhouse" --input "$here/guardhouse_caught.input" 2>/dev/null | events)
expected='"event":"enemy","object":"Rounds","state":"Chasing","target":"Hero"}
"event":"enemy","object":"Rounds","state":"Attack","target":"Hero"}
"event":"capture","object":"Rounds","target":"Hero"}
"event":"state","state":"GameOver"}'
[ "$(echo "$out" | grep -E '"state":"(Chasing|Attack)"|"event":"capture"|"state":"GameOver"')" = "$expected" ] ||
  fail "guardhouse: the hero walking into Rounds's cone was not chased, attacked, captured and the game over: $out"
[ "$(echo "$out" | grep -n '"state":"GameOver"' | cut -d: -f1)" -lt "$(echo "$out" | grep -n '"clip":"kick"' | cut -d: -f1)" ] ||
  fail "guardhouse: the kick was heard before the game over: $out"
out=$("$sneak" --content "$content" --headless --scene "$house" --frames 1560 --trace --data-dir "$data/guardhouse" --input "$here/guardhouse_hide.input" 2>/dev/null | events)
crosser=$(echo "$out" | grep '"object":"Crosser"' | sed 's/.*"state":"\([A-Za-z]*\)".*/\1/' | tr '\n' ' ')
[ "$crosser" = "Patrolling Chasing Detection Patrolling " ] || fail "guardhouse: Crosser did not give up the hidden hero: $crosser"
echo "$out" | grep -qE '"event":"capture"|"state":"GameOver"' && fail "guardhouse: the hidden hero was caught: $out"

[ "$failures" = 0 ] || { echo "$failures failed"; exit 1; }
