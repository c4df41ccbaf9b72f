#!/usr/bin/env bash
# The sneak program from the outside: flags, exit codes, the trace and the dump.
set -u
sneak="$1"
gamecontent="$2"
proving="$3"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
failures=0
check() {  # check NAME EXPECTED_RC ACTUAL_RC
  if [ "$2" != "$3" ]; then echo "FAIL $1: exit code $3, expected $2"; failures=$((failures + 1)); else echo "ok   $1"; fi
}
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

out=$("$sneak" --headless --frames 120 --trace --data-dir "$data" 2>/dev/null); rc=$?
check "boot run exits 0" 0 $rc
echo "$out" | grep -q '^{"frame":0,"event":"scene","index":0,"name":"Boot"}$' || { echo "FAIL boot scene load not traced: $out"; failures=$((failures + 1)); }

"$sneak" --headless --bogus >/dev/null 2>&1; check "unknown flag" 2 $?
"$sneak" --headless --frames ten >/dev/null 2>&1; check "bad frame count" 2 $?
"$sneak" --headless --dt 0 >/dev/null 2>&1; check "bad frame time" 2 $?
"$sneak" --headless --ads sometimes >/dev/null 2>&1; check "bad advert answer" 2 $?
"$sneak" --headless --frames 2 --ads none --data-dir "$data" >/dev/null 2>&1; check "scripted adverts" 0 $?
for bad in watched@ watched@x @3 watched@-1 watched@3@4; do
  "$sneak" --headless --ads "$bad" >/dev/null 2>&1; check "bad advert answer $bad" 2 $?
done
err=$("$sneak" --headless --scene 99 --data-dir "$data" 2>&1 >/dev/null); rc=$?
check "scene outside the build" 2 $rc
echo "$err" | grep -q -- '--scene 99 is not in the build, which has scenes 0 to ' || { echo "FAIL scene outside the build not explained: $err"; failures=$((failures + 1)); }

# An input script that cannot be read is a bad command line, never an empty script.
err=$("$sneak" --headless --frames 2 --input "$data" --data-dir "$data" 2>&1 >/dev/null); rc=$?
check "input script that is a folder" 2 $rc
echo "$err" | grep -q 'it is a folder' || { echo "FAIL folder as input script not explained: $err"; failures=$((failures + 1)); }
err=$("$sneak" --headless --frames 2 --input /proc/self/mem --data-dir "$data" 2>&1 >/dev/null); rc=$?
check "input script that fails to read" 2 $rc
echo "$err" | grep -q 'reading it failed' || { echo "FAIL failed read of the input script not explained: $err"; failures=$((failures + 1)); }
printf '0 key left down\n' | "$sneak" --headless --frames 2 --input /dev/stdin --data-dir "$data" >/dev/null 2>&1
check "input script from a pipe" 0 $?

printf '0 key left down\n1 fly away\n' >"$data/bad.input"
err=$("$sneak" --headless --input "$data/bad.input" --data-dir "$data" 2>&1 >/dev/null); rc=$?
check "bad input script" 2 $rc
echo "$err" | grep -q 'bad.input:2:' || { echo "FAIL bad script line not named: $err"; failures=$((failures + 1)); }

dump=$("$sneak" --headless --frames 0 --dump --data-dir "$data" 2>/dev/null)
echo "$dump" | grep -q '"scene":"Boot"' || { echo "FAIL dump has no scene tree: $dump"; failures=$((failures + 1)); }

# Mesa unloads its driver at exit, which hides the origin of the allocations it never frees
# from the leak checker; leaks of our own are covered by every other run.
ASAN_OPTIONS=detect_leaks=0 "$sneak" --screenshot "$data/shot.png" --frames 3 --data-dir "$data" >/dev/null 2>&1
check "screenshot run" 0 $?
head -c 8 "$data/shot.png" | od -An -tx1 | grep -q '89 50 4e 47 0d 0a 1a 0a' || { echo "FAIL no PNG written"; failures=$((failures + 1)); }

fresh="$data/fresh"
out=$("$sneak" --headless --frames 10 --trace --data-dir "$fresh" 2>/dev/null); rc=$?
check "first launch exits 0" 0 $rc
first=$(grep -o '"scenes/[^"]*\.json"' "$gamecontent/build.json" | sed -n '2s#"scenes/\(.*\)\.json"#\1#p')
echo "$out" | grep -q '"event":"scene","index":1,"name":"'"$first"'"' || fail "level 1 ($first) did not open: $out"
echo "$out" | grep -q '"event":"state","state":"Preporations"' || { echo "FAIL no Preporations: $out"; failures=$((failures + 1)); }
[ ! -e "$fresh/prefs.json" ] || { echo "FAIL the boot saved something: $(cat "$fresh/prefs.json")"; failures=$((failures + 1)); }

printf '5 click RestartButton\n' >"$data/restart.input"
out=$("$sneak" --headless --frames 10 --trace --data-dir "$fresh" --input "$data/restart.input" 2>/dev/null)
[ "$(echo "$out" | grep -c '"event":"scene","index":1,')" = 2 ] || { echo "FAIL the restart did not reload level 1: $out"; failures=$((failures + 1)); }
[ "$(echo "$out" | grep -c '"state":"Preporations"')" = 2 ] || { echo "FAIL no second Preporations: $out"; failures=$((failures + 1)); }

# A start at a level skips the boot scene but not the stored progress: the first save keeps it.
kept="$data/kept"
mkdir -p "$kept"
printf '{"s":"{\\"Level\\":3,\\"MoneyAmount\\":50,\\"SoundSwitcher\\":0,\\"UpgradeLevel\\":0}"}\n' >"$kept/prefs.json"
printf '5 click SoundButton\n' >"$data/sound.input"
"$sneak" --headless --frames 8 --scene 1 --data-dir "$kept" --input "$data/sound.input" >/dev/null 2>&1
check "a start at a level" 0 $?
grep -q '"Level\\":3,\\"MoneyAmount\\":50,\\"SoundSwitcher\\":1,' "$kept/prefs.json" || fail "the stored progress was lost: $(cat "$kept/prefs.json")"

# Saves are traced with their outcome; so is the developer's deletion of the stored progress.
touch "$data/not-a-folder"
out=$("$sneak" --headless --frames 8 --trace --data-dir "$data/not-a-folder/saves" --input "$data/sound.input" 2>/dev/null); rc=$?
check "a run whose saves fail" 0 $rc
echo "$out" | grep -q '"event":"save","key":"s",.*"ok":false,"error":"save store: cannot write' || fail "the failed save is not traced as failed: $out"
out=$("$sneak" --headless --frames 1 --trace --delete-save --data-dir "$fresh" 2>/dev/null)
echo "$out" | grep -q '^{"frame":0,"event":"delete_save","key":"s","ok":true}$' || fail "--delete-save is not traced: $out"

# The HUD's restart button restarts at once, with no advert (the lose panel's decline is the
# restart that shows one): two taps are two restarts, each in the frame of its tap.
printf '5 click RestartButton\n7 click RestartButton\n' >"$data/double.input"
out=$("$sneak" --headless --frames 14 --trace --ads none@5 --data-dir "$fresh" --input "$data/double.input" 2>/dev/null)
loads=$(echo "$out" | grep '"event":"scene","index":1,' | sed 's/{"frame":\([0-9]*\),.*/\1/' | tr '\n' ' ')
[ "$loads" = "0 5 7 " ] || fail "the level did not load at frames 0, 5 and 7 but at: $loads"
echo "$out" | grep -q '"call":"ShowInterstitial"' && fail "the HUD's restart asked for an advert: $out"

# The pause menu from the keyboard and from a pad, traced; pad commands in a script; the
# desktop's overlays on request; the palette chosen in the settings menu is a setting of its
# own, not part of the progress record.
printf '3 key escape down\n4 key escape up\n6 pad button start down\n7 pad button start up\n9 pad stick 0.5 -1\n' >"$data/pause.input"
out=$("$sneak" --headless --frames 12 --trace --scene 1 --data-dir "$fresh" --input "$data/pause.input" 2>/dev/null); rc=$?
check "pause and pad commands" 0 $rc
echo "$out" | grep -q '^{"frame":3,"event":"pause","reason":"menu","held":true,"paused":true}$' || fail "Escape did not pause: $out"
echo "$out" | grep -q '^{"frame":6,"event":"pause","reason":"menu","held":false,"paused":false}$' || fail "start did not resume: $out"
"$sneak" --headless --frames 2 --ads overlay --data-dir "$data" >/dev/null 2>&1; check "the desktop's overlays" 0 $?
printf '2 key escape down\n3 key escape up\n5 click PauseSettings\n7 click SettingsPalette\n' >"$data/palette.input"
out=$("$sneak" --headless --frames 10 --trace --scene 1 --ads overlay --data-dir "$kept" --input "$data/palette.input" 2>/dev/null)
echo "$out" | grep -q '"event":"pause","reason":"settings","held":true' || fail "the settings menu did not pause: $out"
echo "$out" | grep -q '"event":"palette","palette":"RedGreenSafe","ok":true' || fail "the palette was not chosen: $out"
grep -q '"palette":"RedGreenSafe"' "$kept/prefs.json" || fail "the palette is not stored under its own key: $(cat "$kept/prefs.json")"
grep -o '"s":"{[^}]*}' "$kept/prefs.json" | grep -q alette && fail "the palette went into the progress record: $(cat "$kept/prefs.json")"

# A content folder of its own: a copy of the game's, edited, plays without a rebuild; its faults
# are content faults that name the file, and a folder that is not there is a bad command line.
content="$data/content"
cp -r "$gamecontent" "$content"
sed -i 's/"name": "First Bend"/"name": "Designer Wall"/' "$content/scenes/Stroll.json"
dump=$("$sneak" --headless --frames 2 --dump --content "$content" --scene 1 --data-dir "$data" 2>/dev/null); rc=$?
check "an edited content folder plays" 0 $rc
echo "$dump" | grep -q '"name":"Designer Wall"' || fail "the edited level did not load: $dump"
cp "$content/templates/Hero.json" "$data/Hero.json"
sed -i 's/"PlayerMovement"/"PlayerMovment"/' "$content/templates/Hero.json"
err=$("$sneak" --headless --frames 2 --content "$content" --scene 1 --data-dir "$data" 2>&1 >/dev/null); rc=$?
check "a damaged template in the content folder" 1 $rc
echo "$err" | grep -q "$content/templates/Hero.json: .*PlayerMovment" || fail "the damaged template is not named: $err"
cp "$data/Hero.json" "$content/templates/Hero.json"
sed -i 's#"scenes/Stroll.json"#"/etc/passwd"#' "$content/build.json"
err=$("$sneak" --headless --frames 2 --content "$content" --data-dir "$data" 2>&1 >/dev/null); rc=$?
check "a build list naming a file outside its folder" 1 $rc
echo "$err" | grep -q "$content/build.json: scenes\[1\]: \"/etc/passwd\"" || fail "the outside file is not refused: $err"
"$sneak" --headless --frames 2 --content "$data/nowhere" --data-dir "$data" >/dev/null 2>&1
check "a content folder that is not there" 2 $?
"$sneak" --headless --frames 2 --content "$data/Hero.json" --data-dir "$data" >/dev/null 2>&1
check "a content folder that is a file" 2 $?
"$sneak" --headless --frames 2 --content >/dev/null 2>&1
check "--content without a folder" 2 $?

# The cellblock (a proving level), played as in its screenshots: the hero walks up the yard and
# frees the three prisoners, each once, and the guards' cones see it and the freed ones behind it.
out=$("$sneak" --content "$proving" --headless --scene 5 --frames 600 --trace --data-dir "$data" --input "$(dirname "$0")/cellblock.input" 2>/dev/null)
freed=$(echo "$out" | grep '"event":"prisoner"' | sed 's/.*"object":"\([^"]*\)","what":"\([a-z]*\)".*/\1 \2/' | tr '\n' ',')
[ "$freed" = "Prisoner 1 freed,Prisoner 2 freed,Prisoner 3 freed," ] || fail "the cellblock's prisoners were not freed once each: $freed"
left=$(echo "$out" | grep '"event":"prisoners"' | sed 's/.*"left":\([0-9]*\).*/\1/' | tr '\n' ' ')
[ "$left" = "3 2 1 0 " ] || fail "the cellblock did not count 3, 2, 1, 0: $left"
echo "$out" | grep -q '"event":"sight","object":"Guard 1","target":"Prisoner' || fail "no guard saw a freed prisoner: $out"

# The guardhouse's weapons (a proving level), as in its screenshots: a knife picked up kills Sentry
# from behind on the frame of its use, its only stab leaves the hand empty at the clip's end, and
# the pistol picked up next shoots Crosser from range, the kill landing on the shot a quarter
# second later.
out=$("$sneak" --content "$proving" --headless --scene 6 --frames 720 --trace --data-dir "$data" --input "$(dirname "$0")/guardhouse.input" 2>/dev/null)
armed=$(echo "$out" | grep '"event":"weapon"\|"event":"shot"\|"event":"kill"\|"event":"state","state":"GameOver"' |
  sed 's/^{"frame":[0-9]*,"event":"\([a-z]*\)",/\1 /; s/,"coins":[0-9]*//; s/[{}"]//g' | tr '\n' ';')
expected="weapon object:Knife,what:pickup,type:Knife,uses:1;weapon object:Knife,what:equip,type:Knife,uses:1;\
weapon object:Knife,what:use,type:Knife,uses:0,target:Sentry;kill object:Sentry;\
weapon object:null,what:swap,type:null,uses:0;\
weapon object:Pistol,what:pickup,type:Pistol,uses:3;weapon object:Pistol,what:equip,type:Pistol,uses:3;\
weapon object:Pistol,what:use,type:Pistol,uses:2,target:Crosser;shot target:Crosser,killed:true;kill object:Crosser;"
[ "$armed" = "$expected" ] || fail "the guardhouse's knife and pistol did not kill Sentry and Crosser as scripted: $armed"
frame() { echo "$out" | grep "$1" | head -1 | sed 's/^{"frame":\([0-9]*\),.*/\1/'; }
stab=$(frame '"what":"use","type":"Knife"'); fell=$(frame '"event":"kill","object":"Sentry"')
[ -n "$stab" ] && [ "$stab" = "$fell" ] || fail "Sentry did not fall on the frame of the stab: $stab, $fell"
aim=$(frame '"what":"use","type":"Pistol"'); hit=$(frame '"event":"shot"')
[ -n "$aim" ] && [ -n "$hit" ] && [ $((hit - aim)) -eq 15 ] || fail "the pistol's kill did not land 15 frames after its use: $aim, $hit"

[ $failures -eq 0 ]
