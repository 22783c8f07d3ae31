#!/usr/bin/env bash
# A walk of mib-2 from snmpd of our own on a loopback address: Corvane's
# --print run ("Get All Subitems") beside `snmpwalk -v1` on the same subtree,
# measured with hyperfine.
#   bench/snmp_vs_snmpwalk.sh [BUILD_DIR]      (default: build; needs root)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
corvane="$build/bin/corvane"
[ -x "$corvane" ] || { echo "no $corvane: build Corvane first" >&2; exit 2; }
for tool in snmpd snmpwalk hyperfine; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: scripts/install-deps.sh --test" >&2; exit 2; }
done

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
awk -F, '$1 == "corvane" { c = $2 } $1 == "snmpwalk" { d = $2 }
         END { printf "corvane / snmpwalk (mean): %.2f\n", c / d }' "$state/times.csv"
