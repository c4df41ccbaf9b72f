# What the scripted runs of the levels share, sourced by each with sneak, content and data set:
# the checks over a run's output and a stored progress that opens a level from boot.
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
expect() {  # expect NAME PATTERN: a line of the output matches
  if echo "$out" | grep -q -- "$2"; then echo "ok   $1"; else fail "$1: no line matches $2"; fi
}
refuse() {  # refuse NAME PATTERN: no line of the output matches
  if echo "$out" | grep -q -- "$2"; then fail "$1: $(echo "$out" | grep -m1 -- "$2")"; else echo "ok   $1"; fi
}
# The build's scenes by name, one a line in build order (index 0, the boot scene, first).
scene_names() { grep -o '"scenes/[^"]*\.json"' "$content/build.json" | sed 's#"scenes/\(.*\)\.json"#\1#'; }
# The build index of a scene, by its name: level N of the progress is scene N.
index_of() { grep -o '"scenes/[^"]*"' "$content/build.json" | grep -n "/$1.json\"" | cut -d: -f1 | awk '{print $1 - 1}'; }
# from_level FOLDER LEVEL [UPGRADE [MONEY]]: a stored progress at the level (and upgrade level
# and money, 0 unless given) in the folder below the data folder, so that the boot scene opens it.
from_level() {
  mkdir -p "$data/$1"
  printf '{"s":"{\\"Level\\":%d,\\"MoneyAmount\\":%d,\\"SoundSwitcher\\":0,\\"UpgradeLevel\\":%d}"}\n' \
    "$2" "${4:-0}" "${3:-0}" >"$data/$1/prefs.json"
}
