#!/usr/bin/env bash
# Scan beside nmap, inside the discovery peer's client namespace (its only
# route leads to the test hosts of 198.51.100.0/24): a sweep of a /25 with
# five live hosts beside `nmap -sn`, and ports 1-1024 on one host beside
# `nmap -sT`, measured with hyperfine; then the peak number of threads and
# open descriptors of one run of each scan, sampled from /proc.
#   bench/scan_vs_nmap.sh [BUILD_DIR]      (default: build; needs root)
set -euo pipefail
. "$(dirname "$0")/bench-lib.sh" "${1:-}" nmap hyperfine

state=$(mktemp -d /tmp/corvane-bench-scan.XXXXXX)
trap '"$here/tests/peers/discnet/stop" "$state"; rm -rf "$state"' EXIT
"$here/tests/peers/discnet/start" "$state" >/dev/null
ns=$(sed -n 's/^CLIENT_NS=//p' "$state/env")
[ -n "$ns" ] || { echo "the discovery peer did not start" >&2; exit 1; }
export XDG_CONFIG_HOME="$state/config"
mkdir -p "$XDG_CONFIG_HOME"
in_ns() { ip netns exec "$ns" "$@"; }

sweep=("$corvane" --page Scan --field "Start Address=198.51.100.128" --field "End Address=198.51.100.255"
       --field "All IP=1" --print)
ports=("$corvane" --page Scan --field "Start Address=198.51.100.130" --field "End Address=198.51.100.130"
       --field "Scan Ports=1" --field "Port1=1" --field "to=1024" --print)
q() { printf '%q ' "$@"; }

in_ns hyperfine --warmup 1 --runs "${RUNS:-10}" -N --export-csv "$state/sweep.csv" \
  -n corvane "$(q "${sweep[@]}")" -n nmap "nmap -n -sn 198.51.100.128/25"
in_ns hyperfine --warmup 1 --runs "${RUNS:-10}" -N --export-csv "$state/ports.csv" \
  -n corvane "$(q "${ports[@]}")" -n nmap "nmap -n -sT -Pn -p 1-1024 198.51.100.130"
ratio "$state/sweep.csv" nmap "sweep: "
ratio "$state/ports.csv" nmap "ports: "

# Peak threads and descriptors of one run, sampled with shell builtins only
# (a sample that forks would miss a short run).
peak() {
  ip netns exec "$ns" "$@" > /dev/null &   # execs the program: $! is its pid
  local pid=$! threads=0 fds=0 key value rest
  local -a open
  while [ -d "/proc/$pid/fd" ]; do
    while read -r key value rest; do
      [ "$key" = "Threads:" ] && [ "$value" -gt "$threads" ] && threads=$value
    done < "/proc/$pid/status" 2>/dev/null || true
    open=("/proc/$pid/fd"/*)
    [ "${#open[@]}" -gt "$fds" ] && fds=${#open[@]}
  done
  wait "$pid" || true
  echo "threads $threads, descriptors $fds"
}
echo "sweep peak: $(peak "${sweep[@]}")"
echo "ports peak: $(peak "${ports[@]}")"
