#!/usr/bin/env bash
# What the password login costs: wrk on GET /v2/status of the service program
# (simulated cards, stand-in NDI runtime) with HTTP Basic, printed as a ratio
# to the same request with the X-API-KEY login, which pays no password hash.
# With a baseline program (for example ndirelmo built from an earlier commit)
# the same runs are made on it and the Basic rates compared.
#
# Usage: relmo_webserver_login_bench [--seconds N] [--baseline PROGRAM]
# The build fills in the program and the simulator paths below; the
# environment may override them (RELMO_PROGRAM, ZUK_KDR7_SIMULATOR_LIBRARY,
# NDI_RUNTIME_DIR_V5).
set -euo pipefail

program="${RELMO_PROGRAM:-@RELMO_PROGRAM@}"
sim_library="${ZUK_KDR7_SIMULATOR_LIBRARY:-@RELMO_KDR7_SIM_LIBRARY@}"
ndi_dir="${NDI_RUNTIME_DIR_V5:-@RELMO_NDI_RUNTIME_DIR@}"
seconds=5
baseline=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --baseline) baseline="$2"; shift 2 ;;
    *) echo "usage: $0 [--seconds N] [--baseline PROGRAM]" >&2; exit 2 ;;
  esac
done
command -v wrk >/dev/null || { echo "wrk is not installed (scripts/setup installs it)" >&2; exit 1; }

work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
  # The services' debug-log segments (named below with this script's pid).
  rm -f /dev/shm/zuk-shm-debug-bench-login-*-"$$"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

# The password file in the earlier form (SHA3-512 over SHA3-512): every
# version reads it, the current one rewrites it in its own form at the
# first login (made below, before the runs).
legacy_hash() { python3 -c 'import hashlib,sys; print(hashlib.sha3_512(hashlib.sha3_512(sys.argv[1].encode()).digest()).hexdigest())' "$1"; }

# start NAME PROGRAM: starts the program in its own folder; sets port.
start() {
  local name="$1" prog="$2" dir="$work/$1"
  mkdir -p "$dir/config" "$dir/ndi"
  legacy_hash bench-password > "$dir/config/password"
  head -c 32 /dev/urandom | od -An -tx1 | tr -d ' \n' > "$dir/config/apikey"
  chmod 600 "$dir/config/password" "$dir/config/apikey"
  port="$(free_port)"
  ZUK_KDR7_SIMULATOR=default ZUK_KDR7_SIMULATOR_LIBRARY="$sim_library" NDI_RUNTIME_DIR_V5="$ndi_dir" \
    NDI_STANDIN_DIR="$dir/ndi" HOME="$dir/config" ZUK_RELMO_MAX_ENGINE_BANKS=0 \
    ZUK_DEBUG_SHM_NAME="zuk-shm-debug-bench-login-$name-$$" \
    "$prog" -p "$port" -c "$dir/config" -l "$dir/log" > "$dir/out.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 1 600); do
    grep -q "webserver started at:" "$dir/out.log" && break
    sleep 0.2
  done
  grep -q "webserver started at:" "$dir/out.log" || { echo "$name did not start:" >&2; cat "$dir/out.log" >&2; exit 1; }
  curl -s -o /dev/null -u admin:bench-password "http://127.0.0.1:$port/v2/status" || true
}

# rate URL HEADER: requests per second that wrk reaches.
rate() {
  wrk -t 2 -c 16 -d "${seconds}s" -H "$2" "$1" | awk '/Requests\/sec:/ { print $2 }'
}

measure() {
  local name="$1" prog="$2"
  start "$name" "$prog"
  local url="http://127.0.0.1:$port/v2/status"
  local basic key
  basic="$(rate "$url" "Authorization: Basic $(printf 'admin:bench-password' | base64)")"
  key="$(rate "$url" "X-API-KEY: $(cat "$work/$name/config/apikey")")"
  printf '%-10s %14.0f %14.0f %18.2f\n' "$name" "$basic" "$key" "$(awk -v a="$basic" -v b="$key" 'BEGIN { print (b > 0 ? a / b : 0) }')"
  eval "${name}_basic=$basic"
}

printf '%-10s %14s %14s %18s\n' program "Basic req/s" "API key req/s" "Basic / API key"
measure current "$program"
if [[ -n "$baseline" ]]; then
  measure baseline "$baseline"
  printf '\nBasic login, current / baseline: %.2f\n' "$(awk -v a="$current_basic" -v b="$baseline_basic" 'BEGIN { print (b > 0 ? a / b : 0) }')"
fi
