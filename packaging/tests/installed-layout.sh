#!/usr/bin/env bash
# The Debian package as it installs: only the raw-socket helper holds a file
# capability (cap_net_raw, permitted set only), nothing is set-user-ID, and a
# Qt plugin loaded into the installed program by an ordinary user runs with
# no capability at all.
#   installed-layout.sh <build dir> <test plugin dir>
set -euo pipefail
build=$1 plugins=$2
if [ "$(id -u)" -ne 0 ]; then
  echo "needs root: setcap, and running the program as another user"
  exit 77
fi
work=$(mktemp -d "$build/installed-XXXXXX")
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
fail() { echo "FAIL: $*"; exit 1; }

# The package itself, unpacked into a folder, with its postinst run there.
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/deb" >/dev/null
deb=$(ls "$work"/deb/*.deb)
root="$work/root"
mkdir -p "$root" "$work/control"
dpkg-deb -x "$deb" "$root"
dpkg-deb --ctrl-tarfile "$deb" | tar -x -C "$work/control"
DPKG_ROOT="$root" sh "$work/control/postinst" configure

libexec="$root/usr/lib/corvane"
[ -x "$libexec/corvane" ] && [ -x "$libexec/corvane-window" ] && [ -x "$libexec/corvane-icmp-helper" ] ||
  fail "programs and helper not side by side in $libexec"
caps=$(getcap -r "$root")
[ "$caps" = "$libexec/corvane-icmp-helper cap_net_raw=p" ] || fail "capabilities in the installed tree: ${caps:-none}"
setid=$(find "$root" -perm /6000)
[ -z "$setid" ] || fail "set-user-ID or set-group-ID files: $setid"

# A user's own plugin in the installed program, run as nobody with the
# bounding set intact, so a file capability on the program would show.
user="$work/user"
mkdir -m 700 "$user"
chown 65534:65534 "$user"
record="$user/capabilities"
run_as_nobody() {
  setpriv --reuid=65534 --regid=65534 --clear-groups --inh-caps=-all \
    env HOME="$user" XDG_CONFIG_HOME="$user" XDG_RUNTIME_DIR="$user" QT_QPA_PLATFORM=offscreen \
        QT_PLUGIN_PATH="$plugins" QT_QPA_GENERIC_PLUGINS="corvanecapprobe:$record" "$@"
}
# The command line loads no GUI library, so no GUI plugin either.
run_as_nobody "$libexec/corvane" --page About --print >/dev/null 2>"$user/stderr" || true
[ ! -e "$record" ] || fail "a GUI plugin was loaded by the command line"
# The window program loads it; the window is ended after a few seconds.
run_as_nobody timeout -s KILL 8 "$libexec/corvane" --page About >/dev/null 2>"$user/stderr" || true
[ -s "$record" ] || fail "the plugin did not run: $(cat "$user/stderr")"
for set in CapInh CapPrm CapEff CapAmb; do
  grep -Eq "^$set:[[:space:]]+0+$" "$record" || fail "the plugin ran with $(grep "^$set:" "$record")"
done
echo "only the helper holds a capability; a plugin in the program holds none"
