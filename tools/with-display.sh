#!/usr/bin/env bash
# Runs a command on a virtual 1920x1080 X display with a window manager. JUCE's windows need a
# window manager's atoms, so GUI tests and screenshots run under this rather than bare Xvfb.
set -euo pipefail
exec xvfb-run -a -s "-screen 0 1920x1080x24" bash -c '
    openbox >/dev/null 2>&1 &
    wm=$!
    sleep 1
    "$@" && rc=0 || rc=$?
    kill "$wm" 2>/dev/null || true
    exit "$rc"' bash "$@"
