#!/usr/bin/env bash
# The campaign: from a fresh save through every level of the build list in turn and once round
# the repeat range, each level won by its replay (tests/replays/<level>/, the first file) on one
# save folder. Every run starts where the save says: the boot scene, launched on the save, must
# open the scene the last run's win loaded; then the replay plays from that scene, and the win
# panel's next button (and the interstitial's close) is taken after it, so that the level saves
# the next one. The report names each LevelCompleted, the saved level, the money and the passes
# through the repeat range. A level named in tests/replays/without-replay.txt (it cannot be won
# yet) is passed over: its saved level is moved on by one, as a win would, without its money.
# Checks: every level is won, the saved level counts up by one a level, the guards are told the
# pass they are in, the repeat range is entered, and the money saved by the end of the first
# pass covers the pistol's steps in "Cost".
set -u
sneak="$1"
content="$2"
replays="$3"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
. "$(dirname "$0")/level_runs.sh"

mapfile -t scenes < <(scene_names)
levels=$((${#scenes[@]} - 1))
waived=$(grep -v '^#' "$replays/without-replay.txt" 2>/dev/null)

# The pistol's price: the steps of "Cost" up to the pistol's unlock in "Weapons".
unlock=$(tr -d ' \n' <"$content/data/Weapons.json" | grep -o '"UpgradeToUnlock":[0-9]*,"WeaponType":"Pistol"' |
         head -1 | grep -o '[0-9]*' | head -1)
pistol=$(grep -v '^ *//' "$content/data/Cost.json" | tr -d ' \n' | grep -o '\[[0-9,]*\]' | tr -d '[]' |
         tr ',' '\n' | head -n "${unlock:-0}" | awk '{ sum += $1 } END { print sum + 0 }')

save="$data/save"
mkdir -p "$save"
record() {  # the progress record in the save folder, as one line
  sed 's/\\"/"/g' "$save/prefs.json" 2>/dev/null | grep -o '{"Level"[^}]*}'
}
field() { echo "$2" | grep -o "\"$1\":-*[0-9]*" | cut -d: -f2; }
# Where the boot scene, launched on the save as it stands, opens.
boot_opens() {
  rm -rf "$data/boot" && cp -r "$save" "$data/boot"
  "$sneak" --content "$content" --headless --frames 2 --trace --data-dir "$data/boot" 2>/dev/null |
    grep '"event":"scene"' | grep -v '"index":0,' | head -1 | grep -o '"index":[0-9]*' | cut -d: -f2
}

scene=1 level=1 passes_seen=0 first_pass_money="" won=0 entered_repeat=0
# Every level once, then round the repeat range once more: the run ends when a level of the
# second time round has been won or passed over and the saved level is one past the last
# scene's second play.
steps=0
while :; do
  steps=$((steps + 1))
  [ $steps -le $((2 * levels + 2)) ] || { fail "the campaign does not come to an end"; break; }
  opened=$(boot_opens)
  if [ "$opened" != "$scene" ]; then
    fail "level $level: the boot scene opens scene ${opened:-none}, the last win loaded scene $scene"
  fi
  name="${scenes[$scene]}"
  shopt -s nullglob
  files=("$replays/$name"/*.input)
  shopt -u nullglob
  if [ ${#files[@]} -eq 0 ]; then
    echo "$waived" | grep -qx "$name" || { fail "$name (scene $scene) has no replay"; break; }
    # Passed over as a win would leave the save, without the level's money: the next level.
    rec=$(record)
    [ -n "$rec" ] || rec='{"Level":1,"MoneyAmount":0,"SoundSwitcher":0,"UpgradeLevel":0}'
    rec=$(echo "$rec" | sed "s/\"Level\":[0-9]*/\"Level\":$((level + 1))/")
    printf '{"s":"%s"}\n' "$(echo "$rec" | sed 's/"/\\"/g')" >"$save/prefs.json"
    echo "level $level, scene $scene $name: passed over (no replay yet); saved level $((level + 1))"
    level=$((level + 1))
    scene=$(boot_opens)
  else
    # The replay, then the win panel's next step: the next button and the interstitial's close,
    # tried every half second until the next level loads (a click that finds no button does
    # nothing).
    end=$(grep -o '^[0-9]* end' "${files[0]}" | cut -d' ' -f1)
    {
      grep -v ' end$' "${files[0]}"
      for ((f = end; f < end + 900; f += 30)); do echo "$f click NextButton"; echo "$f click AdvertClose"; done
      echo "$((end + 960)) end"
    } >"$data/run.input"
    "$sneak" --content "$content" --headless --scene "$scene" --ads overlay --trace --data-dir "$save" \
      --input "$data/run.input" \
      >"$data/trace" 2>"$data/err"
    rc=$?
    [ $rc -eq 0 ] || { fail "$name: exit $rc: $(tail -n 3 "$data/err")"; break; }
    passes=$(grep -m1 '"event":"speed"' "$data/trace" | grep -o '"passes":[0-9]*' | cut -d: -f2)
    completed=$(grep -m1 '"state":"LevelCompleted"' "$data/trace" | grep -o '"frame":[0-9]*' | cut -d: -f2)
    [ -n "$completed" ] || { fail "level $level, scene $scene $name: not won"; break; }
    rec=$(record)
    saved=$(field Level "$rec")
    money=$(field MoneyAmount "$rec")
    started=$scene
    scene=$(grep '"event":"scene"' "$data/trace" | tail -1 | grep -o '"index":[0-9]*' | cut -d: -f2)
    echo "level $level, scene $started $name: LevelCompleted at frame $completed, pass $passes;" \
         "saved level $saved, money $money; next scene $scene"
    [ "$saved" = $((level + 1)) ] || fail "$name: saved level ${saved:-none}, expected $((level + 1))"
    expected_passes=$((level <= levels ? 0 : 1))
    [ "$passes" = "$expected_passes" ] || fail "$name (level $level): pass ${passes:-none}, expected $expected_passes"
    [ "$passes" = 1 ] && passes_seen=1
    won=$((won + 1))
    level=$((level + 1))
  fi
  if [ "$level" = $((levels + 1)) ]; then
    first_pass_money=$(field MoneyAmount "$(record)")
    entered_repeat=$scene
  fi
  [ "$level" -gt $((levels + 1)) ] && [ "$scene" = "$entered_repeat" ] && break
done

echo "levels won: $won; first pass money: ${first_pass_money:-none}; the pistol costs $pistol; repeat range from scene ${entered_repeat:-none}"
[ $won -gt 0 ] || fail "no level was won"
[ $passes_seen = 1 ] || fail "no level was played in the repeat range"
[ -n "$first_pass_money" ] && [ "$first_pass_money" -ge "$pistol" ] ||
  fail "the first pass saves ${first_pass_money:-nothing}, short of the pistol's $pistol"
[ $failures -eq 0 ]
