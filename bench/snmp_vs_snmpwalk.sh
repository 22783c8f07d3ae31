#!/usr/bin/env bash
# A walk of mib-2 from snmpd of our own on a loopback address: Corvane's
# --print run ("Get All Subitems") beside `snmpwalk -v1` on the same subtree,
# measured with hyperfine.
#   bench/snmp_vs_snmpwalk.sh [BUILD_DIR]      (default: build; needs root)
set -euo pipefail
. "$(dirname "$0")/bench-lib.sh" "${1:-}" snmpd snmpwalk hyperfine

address=127.0.51.90
state=$(mktemp -d /tmp/corvane-bench-snmp.XXXXXX)
trap '"$here/tests/peers/snmp/stop" "$state"; rm -rf "$state"' EXIT
SNMP_PEER_ADDRESS=$address "$here/tests/peers/snmp/start" "$state"
export XDG_CONFIG_HOME="$state/config"
mkdir -p "$XDG_CONFIG_HOME"

walk=("$corvane" --page SNMP --field "Get All Subitems=1" --field "What=1.3.6.1.2.1" --print "$address")
lines=$("${walk[@]}" | wc -l)
[ "$lines" -gt 100 ] || { echo "corvane printed only $lines lines" >&2; exit 1; }
echo "corvane: $lines lines; snmpwalk: $(snmpwalk -v1 -c public -On "$address" 1.3.6.1.2.1 | wc -l) lines"

hyperfine --warmup 3 --runs "${RUNS:-20}" -N --export-csv "$state/times.csv" \
  -n corvane "$(printf '%q ' "${walk[@]}")" \
  -n snmpwalk "snmpwalk -v1 -c public -On $address 1.3.6.1.2.1"
ratio "$state/times.csv" snmpwalk
