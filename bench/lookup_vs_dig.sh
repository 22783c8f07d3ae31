#!/usr/bin/env bash
# One A lookup: Corvane's --print run beside dig, both against a BIND of our
# own on a loopback address, measured with hyperfine; then the time from the
# start of corvane to its first packet, read from strace's time stamps.
#   bench/lookup_vs_dig.sh [BUILD_DIR]      (default: build; needs root)
set -euo pipefail
. "$(dirname "$0")/bench-lib.sh" "${1:-}" named dig hyperfine strace

address=127.0.10.56
state=$(mktemp -d /tmp/corvane-bench-lookup.XXXXXX)
trap '"$here/tests/peers/dns/stop" "$state"; rm -rf "$state"' EXIT
DNS_PEER_ADDRESS=$address DNS_BIG_RECORDS=10 "$here/tests/peers/dns/start" "$state"
export XDG_CONFIG_HOME="$state/config"
mkdir -p "$XDG_CONFIG_HOME"

lookup=("$corvane" --page Lookup --field "DNS Server=$address" --field "Query Type=A" --print www.corvane.test)
"${lookup[@]}" | grep -q "www.corvane.test" || { echo "corvane found no answer" >&2; exit 1; }

hyperfine --warmup 5 --runs "${RUNS:-100}" -N --export-csv "$state/times.csv" \
  -n corvane "$(printf '%q ' "${lookup[@]}")" \
  -n dig "dig @$address www.corvane.test A"
ratio "$state/times.csv" dig

# Start-up: from execve to the first datagram sent, median of 20 runs.
for _ in $(seq 20); do
  strace -f -ttt -e trace=execve,sendto -o "$state/trace" "${lookup[@]}" > /dev/null
  awk '/execve\(/ && !s { s = $2 } /sendto\(/ && !f { f = $2 } END { printf "%.2f\n", (f - s) * 1000 }' \
    "$state/trace"
done | sort -n | awk '{ v[NR] = $1 } END { printf "start to first packet (median of %d): %s ms\n", NR, v[int((NR + 1) / 2)] }'
