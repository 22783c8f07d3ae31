# Shared by the comparison scripts: the built program, the tools a script
# needs, and the ratio of two hyperfine means.
#   . "$(dirname "$0")/bench-lib.sh" "${1:-}" TOOL...
# sets `here` (the checkout), `build` and `corvane`; exits 2 when something is missing.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
shift
corvane="$build/bin/corvane"
[ -x "$corvane" ] || { echo "no $corvane: build Corvane first" >&2; exit 2; }
for tool in "$@"; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: scripts/install-deps.sh --test" >&2; exit 2; }
done

# ratio CSV OTHER [LABEL]: corvane's mean over OTHER's, from hyperfine's CSV.
ratio() {
  awk -F, -v other="$2" -v label="${3:-}" '$1 == "corvane" { c = $2 } $1 == other { d = $2 }
       END { printf "%scorvane / %s (mean): %.2f\n", label, other, c / d }' "$1"
}
