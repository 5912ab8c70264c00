#!/bin/bash
# The binary package that scripts/package built installs with apt, passes its
# autopkgtest (the installed game starts, shows both windows, ends on the
# panel's Close and writes rat.ini), and once purged leaves nothing of the
# game on the system; what the game writes goes to the test's scratch home.
#   install-run-purge.sh PACKAGE_DIR VERSION
# It needs root (or sudo without a password), and skips on a machine where
# the game is installed already, which it would otherwise purge.
set -euo pipefail
dir=$1 version=$2
deb="$dir/burrowbop_${version}-1_$(dpkg --print-architecture).deb"
tree="$dir/burrowbop-$version"
[[ -f "$deb" && -d "$tree" ]] || { echo "FAIL: no $(basename "$deb") and source tree in $dir"; exit 1; }

as_root=()
if [[ "$(id -u)" != 0 ]]; then
    if ! sudo -n true 2>/dev/null; then
        echo "skipped: installing the package needs root or sudo without a password"
        exit 77
    fi
    as_root=(sudo -n)
fi
if [[ "$(dpkg-query -W -f='${db:Status-Status}' burrowbop 2>/dev/null)" == installed ]]; then
    echo "skipped: burrowbop is installed on this machine, and the test would purge it"
    exit 77
fi

scratch=$(mktemp -d)
installed=0
purge() {
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get purge -y -q -o DPkg::Lock::Timeout=900 burrowbop >"$scratch/purge.log" 2>&1 \
        || { cat "$scratch/purge.log"; return 1; }
    installed=0
}
# A failed check still leaves the machine without the game.
trap '((installed == 0)) || purge; rm -rf "$scratch"' EXIT

# Everything named after the game on the system, outside the homes and the
# temporary directories.
traces() { find /etc /opt /srv /usr /var -xdev -iname '*burrowbop*' 2>/dev/null | sort; }
traces >"$scratch/before"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' >"$scratch/files"

"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=900 "$(realpath "$deb")"
installed=1
status=0
"${as_root[@]}" autopkgtest --no-built-binaries "$(realpath "$tree")/" -- null || status=$?
if ((status != 0)); then
    echo "FAIL: the autopkgtest failed (autopkgtest status $status)"
    exit 1
fi

purge || { echo "FAIL: apt-get purge failed"; exit 1; }
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
state=$(dpkg-query -W -f='${db:Status-Abbrev}' burrowbop 2>/dev/null || true)
[[ -z "$state" || "$state" == "un "* || "$state" == "pn "* ]] || fail "dpkg still knows burrowbop: '$state'"
while read -r f; do
    [[ ! -e "$f" && ! -L "$f" ]] || fail "$f is still there after the purge"
done <"$scratch/files"
traces >"$scratch/after"
left=$(comm -13 "$scratch/before" "$scratch/after")
[[ -z "$left" ]] || fail "left after the purge: $left"
((failures == 0)) || exit 1
echo "installed, passed its autopkgtest, purged: nothing of the game is left"
