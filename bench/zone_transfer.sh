#!/usr/bin/env bash
# Zone transfer benchmark: Corvane's zone listing of a 50,000-record zone,
# printed in full, beside dig's AXFR of the same zone, both against a BIND
# of our own on a loopback address, measured with hyperfine.
#   bench/zone_transfer.sh [BUILD_DIR]      (default: build; needs root)
# Prints hyperfine's table and the ratio Corvane / dig of the mean times.
set -euo pipefail
. "$(dirname "$0")/bench-lib.sh" "${1:-}" named dig hyperfine

address=127.0.10.55
records=${RECORDS:-50000}
state=$(mktemp -d /tmp/corvane-bench-dns.XXXXXX)
trap '"$here/tests/peers/dns/stop" "$state"; rm -rf "$state"' EXIT
DNS_PEER_ADDRESS=$address DNS_BIG_RECORDS=$records "$here/tests/peers/dns/start" "$state"

# Settings and the Qt runtime directory of the benchmark stay in its own folder.
export XDG_CONFIG_HOME="$state/config" XDG_RUNTIME_DIR="$state/runtime" QT_QPA_PLATFORM=offscreen
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# Both must list the whole zone, or the race means nothing.
want=$((records + 3))
got=$("$corvane" --page Lookup --field "DNS Server=$address" --field "Query Type=ZONE" --print big.corvane.test |
      sed -n 's/^;\*\* Received \([0-9]*\) records.*/\1/p')
[ "$got" = "$want" ] || { echo "corvane listed ${got:-no} records, the zone has $want" >&2; exit 1; }

hyperfine --warmup 3 --runs "${RUNS:-20}" --export-csv "$state/times.csv" \
  -n corvane "'$corvane' --page Lookup --field 'DNS Server=$address' --field 'Query Type=ZONE' --print big.corvane.test > /dev/null" \
  -n dig "dig @$address big.corvane.test AXFR > /dev/null"

ratio "$state/times.csv" dig
