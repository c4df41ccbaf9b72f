#!/usr/bin/env bash
# The whole loop of one level, by input alone over --trace: from boot on a first launch, the first
# level (an open exit) is played by its winning replay, which collects its trail of coins on the
# way (nothing saved yet); the exit's pad wins it; the win panel pays under each answer of the
# adverts (a video watched pays the larger reward; one closed early, or none there, leaves the
# next button's); one save holds the coins and the reward with the next level, and the next scene
# loads; a relaunch on that save folder opens the next level with that money.
set -u
sneak="$1"
content="$2"
here="$(dirname "$0")"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
. "$here/level_runs.sh"

mapfile -t scenes < <(scene_names)
first="${scenes[1]}"
second="${scenes[2]}"
replay="$here/../replays/$first/keyboard.input"
[ -f "$replay" ] || { echo "FAIL the first level, $first, has no keyboard replay"; exit 1; }
coins=40  # six coins of 5 and one of 10 along the trail

# MODE TAPS PAID: the adverts' answer, the win panel's buttons tapped in turn once the next button
# shows, and the reward its payout counts in.
while read -r mode taps paid; do
  run="$data/$mode"
  { grep -v ' end$' "$replay"
    frame=600
    for button in ${taps//,/ }; do echo "$frame click $button"; frame=$((frame + 15)); done
    echo "900 end"
  } >"$run.input"
  out=$("$sneak" --content "$content" --headless --trace --ads "$mode" --data-dir "$run" --input "$run.input" 2>&1)
  expect "$mode: the boot opens the first level" '^{"frame":0,"event":"scene","index":1,"name":"'"$first"'"}$'
  expect "$mode: its gates stand open" '"event":"exit","open":true,"objective":"Open"'
  total=$((coins + paid))
  money=$(echo "$out" | grep '"event":"money"' | sed 's/.*"amount":\([0-9]*\),"total":\([0-9]*\).*/\1>\2/' | tr '\n' ' ')
  [ "$money" = "5>5 5>10 5>15 5>20 5>25 5>30 10>40 $paid>$total " ] && echo "ok   $mode: each coin pays once, then the reward" ||
    fail "$mode: the money changed by $money"
  [ "$(echo "$out" | grep -c '"event":"popup"')" = 7 ] || fail "$mode: not one pop-up a coin"
  won=$(echo "$out" | grep -n '"state":"LevelCompleted"' | cut -d: -f1)
  [ "$(echo "$won" | wc -w)" = 1 ] || fail "$mode: not won once: $won"
  saves=$(echo "$out" | grep '"event":"save"')
  [ "$(echo "$saves" | grep -c .)" = 1 ] || fail "$mode: not one save: $saves"
  [ "$(echo "$out" | grep -n '"event":"save"' | cut -d: -f1)" -gt "${won:-0}" ] || fail "$mode: saved before the win"
  expect "$mode: the win panel opens" '"event":"panel","name":"WinPanal","what":"open"'
  expect "$mode: it pays $paid" '"event":"win","what":"pay","amount":'"$paid"','
  [ "$(echo "$out" | grep -c '"event":"win","what":"pay"')" = 1 ] || fail "$mode: paid more than once"
  expect "$mode: the save holds level 2 and $total" \
    '"event":"save","key":"s","value":"{\\"Level\\":2,\\"MoneyAmount\\":'"$total"',\\"SoundSwitcher\\":0,\\"UpgradeLevel\\":0}","ok":true}'
  expect "$mode: the next level loads" '"event":"scene","index":2,"name":"'"$second"'"}'
  [ "$(echo "$out" | grep -c '"event":"scene"')" = 3 ] || fail "$mode: not the boot, the level and the next"

  out=$("$sneak" --content "$content" --headless --frames 5 --trace --dump --data-dir "$run" 2>&1)
  expect "$mode: a relaunch opens level 2" '^{"frame":0,"event":"scene","index":2,"name":"'"$second"'"}$'
  expect "$mode: its label says so" '"text":"Level 2"'
  expect "$mode: with the money" '"text":"'"$total"'"'
  refuse "$mode: and saves nothing" '"event":"save"'
done <<'EOF'
watched RewardButton 250
closed RewardButton,NextButton 100
none RewardButton,NextButton 100
EOF

[ "$failures" = 0 ] || { echo "$failures failed"; exit 1; }
