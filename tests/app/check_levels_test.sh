#!/usr/bin/env bash
# sneak --check-levels: the shipped build list passes, and so do the proving levels that can be
# won; fixture levels copied into a content folder of their own have their faults named by level,
# object and field: a hero starting in a cone or on a patrol route, a patrol point off the navmesh,
# a key, a prisoner, a weapon point and an exit that cannot be reached, a door whose key is
# missing, an objective that cannot be met (no guard to kill, or no weapon to kill with from a
# fresh save).
set -u
sneak="$1"
gamecontent="$2"
fixtures="$3"
replays="$4"
proving="$5"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

# passes WHAT CONTENT WAIVERS [FLAGS]: every level of the content folder's build list has its line
# and no fault, but for those that cannot be won yet (named in the waivers file), whose faults are
# the work still to do on them.
passes() {
  local waived out scenes
  waived=$(grep -v '^#' "$3")
  out=$("$sneak" --check-levels "${@:4}" 2>/dev/null)
  scenes=$(grep -o '"scenes/[^"]*\.json"' "$2/build.json" | wc -l)
  [ "$(echo "$out" | grep -c ' (scene [0-9]*): ')" = $((scenes - 1)) ] || fail "$1: not one line a level: $out"
  while read -r level rest; do
    echo "$waived" | grep -qx "$level" && continue
    case "$rest" in "(scene "*"): ok"*) ;; *) fail "$1: $level has faults: $(echo "$out" | grep -A9 "^$level ")" ;; esac
  done < <(echo "$out" | grep -v '^ ')
}
passes "the shipped levels" "$gamecontent" "$replays/without-replay.txt"
passes "the proving levels" "$proving" "$proving/replays/without-replay.txt" --content "$proving"

content="$data/content"
cp -r "$gamecontent" "$content"
cp "$fixtures"/*.json "$content/scenes/"
# The fixture levels in place of the game's, on the game's layers; the build is shorter than the
# game's, so the level controllers' repeat range begins at its first level.
sed -i 's/"_levelToLoadAfterCompletingAllLevels": [0-9]*/"_levelToLoadAfterCompletingAllLevels": 1/' \
  "$content/templates/LevelServices.json"
layers=$(grep -o '"layers": *{[^}]*}' "$gamecontent/build.json")
printf '{ "scenes": ["scenes/Boot.json", "scenes/Cones.json", "scenes/Doors.json", "scenes/WalledOff.json",\n' >"$content/build.json"
printf '             "scenes/Patrols.json", "scenes/ExitWalledOff.json", "scenes/NoGuards.json",
             "scenes/WeaponsOutOfReach.json"],\n  %s }\n' \
  "$layers" >>"$content/build.json"
out=$("$sneak" --check-levels --content "$content" 2>"$data/err"); rc=$?
[ $rc -eq 1 ] || fail "faulty levels pass (exit $rc): $out"
expect() {  # expect LINE: the report holds the line exactly
  echo "$out" | grep -qxF -- "$1" || fail "the report lacks \"$1\": $out"
}
expect "Cones (scene 1): 1 fault: 3 vision cones, 3 guards, 3 patrol points, 0 keys, 0 locked doors, 0 prisoners, 0 switches, 0 weapon points, an exit (Open)"
expect "  Cones: Hero: position: starts inside the vision cone of Services/EnemiesContainer/Watching, 5 m from it: it sees the hero on the first frame"
expect "Doors (scene 2): ok: 0 vision cones, 0 guards, 0 patrol points, 1 key, 1 locked door, 1 prisoner, 0 switches, 0 weapon points, an exit (Prisoners)"
expect "WalledOff (scene 3): 4 faults: 0 vision cones, 0 guards, 0 patrol points, 1 key, 2 locked doors, 1 prisoner, 0 switches, 0 weapon points, an exit (Prisoners)"
expect "  WalledOff: Green Key: position: cannot be reached on the navmesh from the hero's start"
expect "  WalledOff: Red Door: _keyColor: no Red key in the level opens this door"
expect "  WalledOff: Services/PrisonersContainer/Prisoner: position: cannot be reached on the navmesh from the hero's start"
expect "  WalledOff: Exit/Way Out: position: cannot be reached on the navmesh from the hero's start, its gates opened by its objective (Prisoners)"
expect "Patrols (scene 4): 3 faults: 3 vision cones, 3 guards, 4 patrol points, 0 keys, 0 locked doors, 0 prisoners, 0 switches, 0 weapon points, an exit (Open)"
expect "  Patrols: Hero: position: stands on the patrol route of Services/EnemiesContainer/Rounds, between Corner and Across The Start: the guard walks into the hero"
expect "  Patrols: Hero: position: is in view of Services/EnemiesContainer/Lookout from its patrol point Lookout Post: the guard sees the start on its rounds"
expect "  Patrols: Services/EnemiesContainer/Off The Floor/Points/Beyond The Edge: position: is off the navmesh: Services/EnemiesContainer/Off The Floor stops short of it"
expect "ExitWalledOff (scene 5): 1 fault: 0 vision cones, 0 guards, 0 patrol points, 0 keys, 0 locked doors, 0 prisoners, 0 switches, 0 weapon points, an exit (Open)"
expect "  ExitWalledOff: Exit/Way Out: position: cannot be reached on the navmesh from the hero's start, its gates opened by its objective (Open)"
expect "NoGuards (scene 6): 1 fault: 0 vision cones, 0 guards, 0 patrol points, 0 keys, 0 locked doors, 0 prisoners, 0 switches, 0 weapon points, an exit (Enemies)"
expect "  NoGuards: Exit/Way Out: _exitState: is Enemies, but the level has no guard to kill"
expect "WeaponsOutOfReach (scene 7): 2 faults: 1 vision cone, 1 guard, 1 patrol point, 0 keys, 0 locked doors, 0 prisoners, 0 switches, 2 weapon points, an exit (Enemies)"
expect "  WeaponsOutOfReach: Services/WeaponsSpawn/Penned Knife: position: cannot be reached on the navmesh from the hero's start: its Knife would lie out of the hero's reach"
expect "  WeaponsOutOfReach: Exit/Way Out: _exitState: is Enemies, but no weapon point within reach offers a weapon the upgrade level 0 lays: a player who has bought nothing has nothing to kill with"
grep -qxF "sneak: --check-levels: 12 faults" "$data/err" || fail "no count of the faults: $(cat "$data/err")"

# A level that does not load is a fault of its own; the others are still checked.
sed -i 's/"template": "Key"/"template": "Kee"/' "$content/scenes/Doors.json"
out=$("$sneak" --check-levels --content "$content" 2>/dev/null); rc=$?
[ $rc -eq 1 ] || fail "a level that does not load passes (exit $rc)"
expect "scenes/Doors.json (scene 2): does not load"
echo "$out" | grep -q '^WalledOff (scene 3): 4 faults' || fail "the levels after a broken one were not checked: $out"

"$sneak" --check-levels --content "$data/nowhere" >/dev/null 2>&1
[ $? -eq 2 ] || fail "a content folder that is not there is not a bad command line"

[ $failures -eq 0 ] && echo "ok   check-levels"
[ $failures -eq 0 ]
