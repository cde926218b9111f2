#!/usr/bin/env bash
# Load test of glyphora-server on loopback: /health, store and fetch, each for a bounded time at
# 64 connections with wrk. Prints requests per second and the 99th percentile latency.
#   bench/server_load.sh [path/to/glyphora-server] [seconds per run] [extra server options...]
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
server="${1:-$here/../build/release/server/glyphora-server}"
seconds="${2:-5}"
shift $(( $# > 2 ? 2 : $# ))
connections=64
threads=4

if ! command -v wrk >/dev/null; then echo "server_load: wrk is not installed (scripts/setup)" >&2; exit 1; fi
if [ ! -x "$server" ]; then echo "server_load: no server at $server" >&2; exit 1; fi

data_dir="$(mktemp -d)"
log="$data_dir/server.log"
cleanup() {
  if [ -n "${pid:-}" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$data_dir"
}
trap cleanup EXIT

# A free loopback port: the server picks one and prints it.
# Rate limits would answer most of the load with 429: they are off unless given again.
"$server" --host 127.0.0.1 --port 0 --data-dir "$data_dir" --quiet --rate-per-address 0 --rate-per-user 0 "$@" >"$log" 2>&1 &
pid=$!
port=""
for _ in $(seq 1 100); do
  port="$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$log" | head -n1)"
  [ -n "$port" ] && break
  sleep 0.05
done
if [ -z "$port" ]; then echo "server_load: the server did not start:" >&2; cat "$log" >&2; exit 1; fi
base="http://127.0.0.1:$port"

run() {
  local name="$1"; shift
  local out
  out="$(wrk -t"$threads" -c"$connections" -d"${seconds}s" --timeout 5s --latency "$@" 2>&1)"
  local rps p99 errors
  rps="$(awk '/^Requests\/sec:/ {print $2}' <<<"$out")"
  p99="$(awk '$1 == "99%" {print $2}' <<<"$out")"
  errors="$(awk '/Non-2xx|Socket errors/ {printf "%s ", $0}' <<<"$out")"
  printf '%-8s %10s req/s   p99 %8s   %s\n' "$name" "$rps" "$p99" "$errors"
}

echo "glyphora-server load, $connections connections, ${seconds}s per run, $(nproc) CPUs"
run health "$base/health"
# The stores run first so the fetches find records.
run store -s "$here/server/store.lua" "$base/live"
run fetch -s "$here/server/fetch.lua" "$base/live"
