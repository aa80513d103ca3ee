#!/usr/bin/env bash
# Opens the real window on the test title screen, plays a short replay in it and checks the
# screenshot: the pictures drawn at their places, the missing picture as a magenta box.
#   window_test.sh FERNWICK FIXTURES [x11|dummy]
# With "dummy" no display is started (sanitizer builds: the GL driver leaks on exit).
set -uo pipefail

fernwick=$1
fixtures=$2
video=${3:-x11}
work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

passed=0
failed=0
check() { # NAME COMMAND...
    if "${@:2}"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED: $1"
    fi
}

if [ "$video" = x11 ]; then
    for display in $(seq 90 130); do
        [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ] || break
    done
    Xvfb ":$display" -screen 0 1280x720x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 400); do # up to 20 s on a slow machine
        xdpyinfo -display ":$display" >/dev/null 2>&1 && break
        sleep 0.05
    done
    export DISPLAY=":$display"
else
    export SDL_VIDEODRIVER=dummy
fi
export SDL_AUDIODRIVER=dummy SDL_NO_SIGNAL_HANDLERS=1 SDL_RENDER_DRIVER=software

timeout -s KILL 60 "$fernwick" --scene "$fixtures/title.json" --replay "$fixtures/title_replay.txt" \
    --screenshot "$work/shot.png" --data-dir "$work/data" --seed 7 >"$work/out.log" 2>&1
status=$?
cat "$work/out.log"

check "the replay passes in the window" test "$status" -eq 0
check "the game ran in a window" bash -c "! grep -q 'running without a window' '$work/out.log'"
check "the missing picture is named once" \
    test "$(grep -c 'no_such_picture.png is missing or unreadable' "$work/out.log")" -eq 1
check "a screenshot was written" test -s "$work/shot.png"
check "the window shows no information lines by default" bash -c "! grep -q '^\[info\]' '$work/out.log'"

pixel() { # X Y -> "r,g,b"
    /usr/bin/convert "$work/shot.png" -format '%[fx:int(255*p{'"$1,$2"'}.r)],%[fx:int(255*p{'"$1,$2"'}.g)],%[fx:int(255*p{'"$1,$2"'}.b)]' info: 2>/dev/null
}
# Each place, what the title screen shows there, and the colour expected.
while read -r x y what colour; do
    got=$(pixel "$x" "$y")
    check "$what at $x,$y is $colour (got $got)" test "$got" = "$colour"
done <<'PLACES'
300 300 title-panel 192,48,32
540 260 title-inset 32,96,192
815 530 found-mark-filled-half 32,192,64
865 530 found-mark-empty-half 0,0,0
1040 510 missing-picture 255,0,255
1079 60 menu-button 224,224,224
100 600 background 0,0,0
PLACES

# The exit dialog as a native message box, answered as a player would: Escape means "No"
# and the game goes on; Return means "Yes" and the game ends.
answer_exit_box() { # KEY
    for _ in $(seq 200); do
        box=$(xwininfo -root -tree 2>/dev/null | awk '/"Exit Game"/{print $1; exit}')
        if [ -n "$box" ]; then
            sleep 0.3
            xdotool key --window "$box" "$1"
            return 0
        fi
        sleep 0.05
    done
}
if [ "$video" = x11 ]; then
    # On GL the window keeps its frame in the back buffer and sends only the changed parts to
    # the screen: once the menu has opened, the screen shows what the game's own screenshot
    # (the whole back buffer) shows.
    printf 'wait 0.2\ntap Menu/setting_btn\nwait 0.5\nexpect Menu/setting_btn/close active\nwait 6\n' \
        >"$work/gl_replay.txt"
    env -u SDL_RENDER_DRIVER timeout -s KILL 60 "$fernwick" --scene "$fixtures/title.json" \
        --replay "$work/gl_replay.txt" --screenshot "$work/gl_shot.png" \
        --data-dir "$work/gl_data" >"$work/gl.log" 2>&1 &
    game=$!
    window=
    for _ in $(seq 400); do
        window=$(xdotool search --name "Fernwick Lodge Escape" 2>/dev/null | head -n 1)
        [ -n "$window" ] && break
        sleep 0.05
    done
    sleep 4 # the menu is open from 0.7 s of the replay
    [ -n "$window" ] && /usr/bin/import -window "$window" "$work/gl_screen.png" 2>/dev/null
    wait "$game"
    status=$?
    check "the replay passes on GL" test "$status" -eq 0
    [ "$status" -eq 0 ] || cat "$work/gl.log"
    differing=$(/usr/bin/compare -metric AE "$work/gl_screen.png" "$work/gl_shot.png" null: 2>&1)
    check "the screen shows the whole frame after updates in parts ($differing differ)" \
        test "$differing" = 0

    answer_exit_box Escape &
    answerer=$!
    timeout -s KILL 60 "$fernwick" --scene "$fixtures/title.json" \
        --replay "$fixtures/exit_replay.txt" --data-dir "$work/data" --log info >"$work/exit.log" 2>&1
    status=$?
    wait "$answerer"
    check "the exit box was declined and the game went on" test "$status" -eq 0
    check "declining the exit box is logged" grep -q "No Button pressed" "$work/exit.log"
    [ "$status" -eq 0 ] || cat "$work/exit.log"

    printf 'wait 0.2\nkey escape\nwait 30\n' >"$work/quit_replay.txt"
    answer_exit_box Return &
    answerer=$!
    started=$SECONDS
    timeout -s KILL 60 "$fernwick" --scene "$fixtures/title.json" \
        --replay "$work/quit_replay.txt" --data-dir "$work/data" --log info >"$work/quit.log" 2>&1
    took=$((SECONDS - started))
    wait "$answerer"
    check "Yes in the exit box ends the game" grep -q "Yes Button pressed" "$work/quit.log"
    # The box may open before the last wait begins or during it: either way the quit ends
    # the run long before the wait would.
    check "the game ended before the wait was over" test "$took" -lt 25
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
