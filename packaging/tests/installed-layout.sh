#!/usr/bin/env bash
# The installed layout as the package leaves it: only the raw-socket helper
# holds a file capability (cap_net_raw, permitted set only), nothing is
# set-user-ID, and a Qt plugin loaded into the installed program by an
# ordinary user runs with no capability at all.
#   installed-layout.sh <build dir> <test plugin dir> <postinst>
set -euo pipefail
build=$1 plugins=$2 postinst=$3
if [ "$(id -u)" -ne 0 ]; then
  echo "needs root: setcap, and running the program as another user"
  exit 77
fi
root=$(mktemp -d "$build/installed-XXXXXX")
trap 'rm -rf "$root"' EXIT
chmod 755 "$root"
fail() { echo "FAIL: $*"; exit 1; }

DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
DPKG_ROOT="$root" sh "$postinst" configure

libexec="$root/usr/lib/corvane"
[ -x "$libexec/corvane" ] && [ -x "$libexec/corvane-icmp-helper" ] || fail "program and helper not side by side in $libexec"
caps=$(getcap -r "$root")
[ "$caps" = "$libexec/corvane-icmp-helper cap_net_raw=p" ] || fail "capabilities in the installed tree: ${caps:-none}"
setid=$(find "$root" -perm /6000)
[ -z "$setid" ] || fail "set-user-ID or set-group-ID files: $setid"

# A user's own plugin in the installed program, run as nobody with the
# bounding set intact, so a file capability on the program would show.
mkdir -m 700 "$root/user"
chown 65534:65534 "$root/user"
record="$root/user/capabilities"
setpriv --reuid=65534 --regid=65534 --clear-groups --inh-caps=-all \
  env HOME="$root/user" XDG_CONFIG_HOME="$root/user" XDG_RUNTIME_DIR="$root/user" \
      QT_PLUGIN_PATH="$plugins" QT_QPA_GENERIC_PLUGINS="corvanecapprobe:$record" \
  "$libexec/corvane" --page About --print >/dev/null 2>"$root/user/stderr" || true
[ -s "$record" ] || fail "the plugin did not run: $(cat "$root/user/stderr")"
for set in CapInh CapPrm CapEff CapAmb; do
  grep -Eq "^$set:[[:space:]]+0+$" "$record" || fail "the plugin ran with $(grep "^$set:" "$record")"
done
echo "only the helper holds a capability; a plugin in the program holds none"
