#!/usr/bin/env bash
# A search returning 2,000 entries (Mail ends with the directory's mail
# domain): Corvane's --print run beside `ldapsearch -x -P 2` on the same
# filter, both against a slapd of our own on a loopback address, measured
# with hyperfine.
#   bench/ldap_vs_ldapsearch.sh [BUILD_DIR]      (default: build; needs root)
set -euo pipefail
. "$(dirname "$0")/bench-lib.sh" "${1:-}" slapd ldapsearch hyperfine

address=127.0.50.90
state=$(mktemp -d /tmp/corvane-bench-ldap.XXXXXX)
trap '"$here/tests/peers/ldap/stop" "$state"; rm -rf "$state"' EXIT
LDAP_PEER_ADDRESS=$address LDAP_PEOPLE=2000 "$here/tests/peers/ldap/start" "$state"
export XDG_CONFIG_HOME="$state/config"
mkdir -p "$XDG_CONFIG_HOME"

search=("$corvane" --page LDAP --field "Field=Mail" --field "Operator=ends with" --field "Value=@corvane.test"
        --print "$address")
rows=$("${search[@]}" | wc -l)
[ "$rows" -eq 2001 ] || { echo "corvane printed $rows lines, not 2,000 entries and the headings" >&2; exit 1; }
# The same attributes as Corvane asks for, so both move the same data.
attributes=$(printf '%s ' display-name cn commonName mail otherMailbox givenName sn surname st c co \
  organizationName o ou organizationalUnitName URL homePhone facsimileTelephoneNumber OfficeFax mobile \
  OfficePager pager info title telephoneNumber l homePostalAddress postalAddress streetAddress street \
  department comment postalCode physicalDeliveryOfficeName initials conferenceInformation labeledURI uid host)

hyperfine --warmup 3 --runs "${RUNS:-30}" -N --export-csv "$state/times.csv" \
  -n corvane "$(printf '%q ' "${search[@]}")" \
  -n ldapsearch "ldapsearch -x -P 2 -H ldap://$address/ -b '' (mail=*@corvane.test) $attributes"
ratio "$state/times.csv" ldapsearch
