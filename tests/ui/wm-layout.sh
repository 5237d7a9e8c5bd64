#!/usr/bin/env bash
# The program started three times under a real window manager on a virtual
# screen of its own, closed each time as a user closes it: the tool box, the
# colour map and the main window open where they were left, to the pixel.
# Needs Xvfb, openbox, xdotool and xwininfo; no display of the caller's.
set -euo pipefail
program=$1
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Settings and recovery copies of this run only.
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export ASAN_OPTIONS=detect_leaks=0
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

# Waits up to 30 s for a command to succeed.
await() {
  for _ in $(seq 150); do "$@" >/dev/null 2>&1 && return 0; sleep 0.2; done
  echo "wm-layout: gave up waiting for: $*" >&2
  return 1
}

# A display number nobody uses, told by the server itself.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
await test -s "$work/display"
export DISPLAY=:$(cat "$work/display")
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
# xprop succeeds whether or not the property is set: wait until openbox says
# what it supports, activating windows among it.
wm_ready() { xprop -root _NET_SUPPORTED | grep -q _NET_ACTIVE_WINDOW; }
await wm_ready

window() { xdotool search --onlyvisible --name "$1" | head -n 1; }
corner() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x "," y}'; }
places() {
  echo "tool box $(corner "$(window '^Tool Box$')")"
  echo "colour map $(corner "$(window '^Color Map')")"
  echo "main window $(corner "$(window '^Dotsmith ::')")"
}

run_once() {
  "$program" >"$work/program.log" 2>&1 &
  local pid=$!
  pids+=("$pid")
  await window '^Tool Box$'
  await window '^Color Map'
  # The windows are framed and settled once their places read the same twice
  # in a row, a second apart.
  local before="" now
  for _ in $(seq 30); do
    sleep 1
    now=$(places)
    [[ "$now" == "$before" ]] && break
    before=$now
  done
  echo "$now"
  local main
  main=$(window '^Dotsmith ::')
  xdotool windowactivate --sync "$main"
  xdotool key --clearmodifiers alt+F4
  for _ in $(seq 150); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
  if kill -0 "$pid" 2>/dev/null; then
    echo "wm-layout: the program did not close" >&2
    return 1
  fi
}

first=$(run_once)
for start in 2 3; do
  again=$(run_once)
  if [[ "$again" != "$first" ]]; then
    echo "wm-layout: start $start placed the windows elsewhere" >&2
    diff <(echo "$first") <(echo "$again") >&2 || true
    exit 1
  fi
done
echo "$first"
