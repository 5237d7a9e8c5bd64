#!/usr/bin/env bash
# Runs a command on a virtual X screen of its own (1024 x 768), with no
# window manager unless WITH_WM=1: the screenshot tests read the X server's
# root picture and want windows exactly where they were put.
set -euo pipefail
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

await() {
  for _ in $(seq 150); do "$@" >/dev/null 2>&1 && return 0; sleep 0.2; done
  echo "under-xvfb: gave up waiting for: $*" >&2
  return 1
}

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
await test -s "$work/display"
export DISPLAY=:$(cat "$work/display")
if [[ "${WITH_WM:-0}" == 1 ]]; then
  openbox >"$work/openbox.log" 2>&1 &
  pids+=($!)
  await sh -c 'xprop -root _NET_SUPPORTED | grep -q _NET_ACTIVE_WINDOW'
fi
export QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
"$@"
