#!/usr/bin/env bash
# sneak --check-levels: the shipped build list passes, and fixture levels copied into a content
# folder of their own have their faults named by level, object and field.
set -u
sneak="$1"
gamecontent="$2"
fixtures="$3"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

out=$("$sneak" --check-levels 2>&1); rc=$?
[ $rc -eq 0 ] || fail "the shipped levels do not pass (exit $rc): $out"
scenes=$(grep -o '"scenes/[^"]*\.json"' "$gamecontent/build.json" | wc -l)
[ "$(echo "$out" | grep -c ' (scene [0-9]*): ')" = $((scenes - 1)) ] || fail "not one line a shipped level: $out"

content="$data/content"
cp -r "$gamecontent" "$content"
cp "$fixtures"/*.json "$content/scenes/"
cat >"$content/build.json" <<'JSON'
{ "scenes": ["scenes/Boot.json", "scenes/Cones.json", "scenes/Doors.json", "scenes/WalledOff.json", "scenes/Patrols.json"],
  "layers": {"Player": 8, "Enemy": 9, "Obstacles": 10, "Interactable": 11, "Prisoner": 12} }
JSON
out=$("$sneak" --check-levels --content "$content" 2>"$data/err"); rc=$?
[ $rc -eq 1 ] || fail "faulty levels pass (exit $rc): $out"
expect() {  # expect LINE: the report holds the line exactly
  echo "$out" | grep -qxF -- "$1" || fail "the report lacks \"$1\": $out"
}
expect "Cones (scene 1): 1 fault: 3 vision cones, 3 guards, 3 patrol points, 0 keys, 0 locked doors, 0 prisoners"
expect "  Cones: Hero: position: starts inside the vision cone of Services/EnemiesContainer/Watching, 5 m from it: it sees the hero on the first frame"
expect "Doors (scene 2): ok: 0 vision cones, 0 guards, 0 patrol points, 1 key, 1 locked door, 1 prisoner"
expect "WalledOff (scene 3): 3 faults: 0 vision cones, 0 guards, 0 patrol points, 1 key, 2 locked doors, 1 prisoner"
expect "  WalledOff: Green Key: position: cannot be reached on the navmesh from the hero's start"
expect "  WalledOff: Red Door: _keyColor: no Red key in the level opens this door"
expect "  WalledOff: Services/PrisonersContainer/Prisoner: position: cannot be reached on the navmesh from the hero's start"
expect "Patrols (scene 4): 3 faults: 3 vision cones, 3 guards, 4 patrol points, 0 keys, 0 locked doors, 0 prisoners"
expect "  Patrols: Hero: position: stands on the patrol route of Services/EnemiesContainer/Rounds, between Corner and Across The Start: the guard walks into the hero"
expect "  Patrols: Hero: position: is in view of Services/EnemiesContainer/Lookout from its patrol point Lookout Post: the guard sees the start on its rounds"
expect "  Patrols: Services/EnemiesContainer/Off The Floor/Points/Beyond The Edge: position: is off the navmesh: Services/EnemiesContainer/Off The Floor stops short of it"
grep -qxF "sneak: --check-levels: 7 faults" "$data/err" || fail "no count of the faults: $(cat "$data/err")"

# A level that does not load is a fault of its own; the others are still checked.
sed -i 's/"template": "Key"/"template": "Kee"/' "$content/scenes/Doors.json"
out=$("$sneak" --check-levels --content "$content" 2>/dev/null); rc=$?
[ $rc -eq 1 ] || fail "a level that does not load passes (exit $rc)"
expect "scenes/Doors.json (scene 2): does not load"
echo "$out" | grep -q '^WalledOff (scene 3): 3 faults' || fail "the levels after a broken one were not checked: $out"

"$sneak" --check-levels --content "$data/nowhere" >/dev/null 2>&1
[ $? -eq 2 ] || fail "a content folder that is not there is not a bad command line"

[ $failures -eq 0 ] && echo "ok   check-levels"
[ $failures -eq 0 ]
