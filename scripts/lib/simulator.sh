# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that need a simulator of their own for a while.
#
#   start_simulator BUILD_DIR [zembrin-sim options…]
#
# Starts BUILD_DIR/sim/zembrin-sim on a port the system picks, waits until it listens, and sets
# SIM_PID and SIM_PORT; stop_simulator ends it (the caller traps EXIT). A port chosen here by
# chance could be held by a client connection of an earlier test in TIME_WAIT, which refuses the
# bind; a system-picked port never is.

SIM_PID=
SIM_PORT=

start_simulator() {
  local build=$1
  shift
  local log
  log=$(mktemp)
  "$build/sim/zembrin-sim" --port 0 "$@" >"$log" &
  SIM_PID=$!
  for _ in $(seq 100); do
    SIM_PORT=$(sed -n 's|^zembrin-sim: listening on http://[^:]*:\([0-9]*\).*|\1|p' "$log")
    [ -n "$SIM_PORT" ] && break
    kill -0 "$SIM_PID" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$log"
  if [ -z "$SIM_PORT" ]; then
    echo "$(basename "$0"): the simulator did not start" >&2
    return 1
  fi
}

stop_simulator() {
  if [ -n "$SIM_PID" ]; then
    kill "$SIM_PID" 2>/dev/null || true
    wait "$SIM_PID" 2>/dev/null || true
    SIM_PID=
  fi
}
