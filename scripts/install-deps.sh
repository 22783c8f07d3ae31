#!/usr/bin/env bash
# Installs what Corvane needs on a fresh Debian 12 machine.
#   scripts/install-deps.sh          build and run dependencies
#   scripts/install-deps.sh --test   also the test peers and test tools
set -euo pipefail
want_tests=0
[ "${1:-}" = "--test" ] && want_tests=1

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

build_pkgs=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools
            libgl-dev libcap-dev libcap2-bin libssl-dev libsmbclient-dev samba-dev
            dpkg-dev file)
test_pkgs=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
           poppler-utils hyperfine iproute2 nftables iputils-ping traceroute
           bind9 bind9-dnsutils strace xauth openbsd-inetd fingerd finger fortune-mod
           slapd ldap-utils snmpd snmp nginx-light openssl samba smbclient lintian fakeroot nmap)

pkgs=("${build_pkgs[@]}")
[ "$want_tests" = 1 ] && pkgs+=("${test_pkgs[@]}")

missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# Servers installed for tests must not start as system services: the tests run
# their own instances on loopback addresses.
policy=/usr/sbin/policy-rc.d
made_policy=0
if [ ! -e "$policy" ]; then
  printf '#!/bin/sh\nexit 101\n' | $SUDO tee "$policy" >/dev/null
  $SUDO chmod +x "$policy"
  made_policy=1
fi
trap '[ "$made_policy" = 1 ] && $SUDO rm -f "$policy"' EXIT

$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
