#!/usr/bin/env bash
# Every level of a content folder's build list is won by its replays (the shipped levels by
# tests/replays, the proving levels by tests/content/proving/replays): each file under
# <replays>/<level>/ plays from a fresh save at that level's place in the build list, adverts shown as a window shows them (so
# that runs recorded in a window replay as played), and ends in LevelCompleted, and plays to
# the same trace twice. A level without a replay fails, unless it is named in
# <replays>/without-replay.txt (levels that cannot be won yet), which must not name a level
# that has one.
set -u
sneak="$1"
content="$2"
replays="$3"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
. "$(dirname "$0")/level_runs.sh"

mapfile -t scenes < <(scene_names)
waived=$(grep -v '^#' "$replays/without-replay.txt" 2>/dev/null)
played=0
for ((index = 1; index < ${#scenes[@]}; index++)); do
  level="${scenes[$index]}"
  shopt -s nullglob
  files=("$replays/$level"/*.input)
  shopt -u nullglob
  if echo "$waived" | grep -qx "$level"; then
    [ ${#files[@]} -eq 0 ] || fail "$level has a replay but is still named in without-replay.txt"
    continue
  fi
  [ ${#files[@]} -gt 0 ] || { fail "$level (scene $index) has no replay under $replays/$level"; continue; }
  for file in "${files[@]}"; do
    name="$level/$(basename "$file")"
    for run in 1 2; do
      rm -rf "$data/save"
      "$sneak" --content "$content" --headless --scene "$index" --ads overlay --trace --data-dir "$data/save" --input "$file" >"$data/trace$run" 2>"$data/err"
      rc=$?
      [ $rc -eq 0 ] || { fail "$name: exit $rc: $(tail -n 3 "$data/err")"; continue 2; }
    done
    grep -q '"event":"state","state":"LevelCompleted"' "$data/trace1" || fail "$name does not end in LevelCompleted"
    cmp -s "$data/trace1" "$data/trace2" || fail "$name plays differently twice: $(diff "$data/trace1" "$data/trace2" | head -3)"
    played=$((played + 1))
  done
done
echo "replays played: $played"
[ $failures -eq 0 ]
