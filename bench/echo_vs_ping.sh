#!/usr/bin/env bash
# EchoOnce through the ping-socket service beside the system ping, both to
# 127.0.0.1 on this machine in the same run, both in microseconds.
#   bench/echo_vs_ping.sh [path/to/echo_once_bench]
# As root both run in a namespace of their own where ping sockets are allowed
# (the host's ping_group_range may forbid them); otherwise in this one.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bench=${1:-$here/../build-icmp/bin/echo_once_bench}
[ -x "$bench" ] || { echo "no benchmark binary at $bench (configure with -DCORVANE_BUILD_BENCHMARKS=ON)" >&2; exit 2; }

run=()
if [ "$(id -u)" -eq 0 ]; then
  ns="cvbench$$"
  ip netns add "$ns"
  trap 'ip netns del "$ns"' EXIT
  ip netns exec "$ns" ip link set lo up
  ip netns exec "$ns" sysctl -qw net.ipv4.ping_group_range="0 2147483647"
  run=(ip netns exec "$ns")
fi

ping_out=$("${run[@]}" ping -n -q -c 20 -i 0.2 127.0.0.1)
ping_avg_ms=$(sed -n 's|.*= [0-9.]*/\([0-9.]*\)/.*|\1|p' <<<"$ping_out")
ping_us=$(awk -v ms="$ping_avg_ms" 'BEGIN { printf "%.1f", ms * 1000 }')

bench_out=$("${run[@]}" "$bench" --benchmark_format=json 2>/dev/null)
median_us=$(sed -n 's|.*"median_us": \([0-9.e+-]*\).*|\1|p' <<<"$bench_out" | head -1)
label=$(sed -n 's|.*"label": "\(.*\)".*|\1|p' <<<"$bench_out" | head -1)
median_us=$(awk -v v="$median_us" 'BEGIN { printf "%.1f", v }')

echo "ping -c 20 -i 0.2 127.0.0.1 average round trip: ${ping_us} us"
echo "EchoOnce 127.0.0.1 (${label}) median:           ${median_us} us"
awk -v e="$median_us" -v p="$ping_us" 'BEGIN { r = e / p; printf "ratio: %.2f (goal: at most 2)\n", r; exit (r <= 2 ? 0 : 1) }'
