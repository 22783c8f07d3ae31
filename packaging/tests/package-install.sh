#!/usr/bin/env bash
# The Debian package as a package manager sees it: lintian finds no error;
# it holds the program, its window part, the About library, the raw-socket
# helper, the MIB name file, the help, a desktop
# entry, an icon, a manual page and the machine-wide settings file as a
# conffile; its postinst gives cap_net_raw to the helper alone; and it
# installs into and purges from a throw-away root, leaving nothing behind.
#   package-install.sh <build dir>
set -euo pipefail
build=$1
if [ "$(id -u)" -ne 0 ]; then
  echo "needs root: dpkg --root and setcap"
  exit 77
fi
work=$(mktemp -d "$build/package-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/deb" >/dev/null
deb=$(ls "$work"/deb/*.deb)

command -v lintian >/dev/null || fail "lintian is not installed (scripts/install-deps.sh --test installs it)"
lintian_out=$(lintian "$deb" 2>&1 || true)
! grep -q '^E: ' <<<"$lintian_out" || fail "lintian errors:
$(grep '^E: ' <<<"$lintian_out")"

files=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|')
want=(/usr/bin/corvane /usr/lib/corvane/corvane /usr/lib/corvane/corvane-window
      /usr/lib/corvane/libcorvane-about.so /usr/lib/corvane/libcorvane-samba.so /usr/lib/corvane/corvane-icmp-helper
      /usr/share/applications/corvane.desktop /usr/share/icons/hicolor/64x64/apps/corvane.png
      /usr/share/doc/corvane/html/index.html /usr/share/doc/corvane/html/winnet.html
      /usr/share/doc/corvane/copyright /usr/share/man/man1/corvane.1.gz /etc/xdg/Halvorn/Corvane.conf
      /usr/lib/corvane/mib.txt)
for f in "${want[@]}"; do
  grep -qx "$f" <<<"$files" || fail "the package lacks $f"
done

mkdir "$work/control"
dpkg-deb -e "$deb" "$work/control"
[ "$(cat "$work/control/conffiles")" = /etc/xdg/Halvorn/Corvane.conf ] || fail "conffiles: $(cat "$work/control/conffiles")"
# The Samba library is loaded at run time: its libraries must still be depended on.
grep -q '^Depends:.*libsmbclient' "$work/control/control" || fail "no dependency on libsmbclient: $(grep ^Depends "$work/control/control")"
# postinst names the helper and nothing else.
setcaps=$(grep -o 'setcap cap_[^|]*' "$work/control/postinst")
[ "$(wc -l <<<"$setcaps")" -eq 1 ] && grep -q '/usr/lib/corvane/corvane-icmp-helper"' <<<"$setcaps" ||
  fail "postinst: $setcaps"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./etc/xdg/Halvorn/Corvane.conf > "$work/Corvane.conf"
grep -qx '\[Settings\]' "$work/Corvane.conf" && grep -q '^Applets=' "$work/Corvane.conf" &&
  grep -q '^RawSock=' "$work/Corvane.conf" || fail "settings file: $(cat "$work/Corvane.conf")"

# Install and purge in a root of its own. Its dependencies live in the real
# root, so they are not checked; the maintainer scripts run outside a chroot
# with DPKG_ROOT naming the root.
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status"
dpkg_root() { dpkg --root="$root" --force-depends --force-script-chrootless --log=/dev/null "$@" >/dev/null 2>&1; }
dpkg_root -i "$deb" || fail "dpkg -i in $root"
for f in "${want[@]}"; do
  [ -e "$root$f" ] || fail "not installed: $f"
done
caps=$(getcap -r "$root")
[ "$caps" = "$root/usr/lib/corvane/corvane-icmp-helper cap_net_raw=p" ] || fail "capabilities: ${caps:-none}"
dpkg_root --purge corvane || fail "dpkg --purge in $root"
left=$(find "$root" -mindepth 1 -not -path "$root/var" -not -path "$root/var/lib" -not -path "$root/var/lib/dpkg" \
            -not -path "$root/var/lib/dpkg/*")
[ -z "$left" ] || fail "left after purge: $left"
echo "package checked, installed and purged"
