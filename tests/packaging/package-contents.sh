#!/bin/bash
# The binary package that scripts/package built: its control fields, and its
# files where Debian and the desktop expect them, the program in /usr/games.
#   package-contents.sh PACKAGE_DIR VERSION
set -euo pipefail
dir=$1 version=$2
here="$(dirname "${BASH_SOURCE[0]}")"
deb="$dir/burrowbop_${version}-1_$(dpkg --print-architecture).deb"
[[ -f "$deb" ]] || { echo "FAIL: no $(basename "$deb") in $dir"; ls "$dir"; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Package)" == burrowbop ]] || fail "Package is '$(field Package)'"
[[ "$(field Version)" == "$version-1" ]] || fail "Version is '$(field Version)'"
[[ "$(field Section)" == games ]] || fail "Section is '$(field Section)'"
depends=$(field Depends)
# shlibdeps must have found the libraries; the font and the sound library
# that is loaded at run time come from debian/control.
for want in 'libc6 (' 'libstdc++6 (' 'libqt6core6 (' 'libqt6gui6 (' 'libqt6widgets6 (' \
            'libxcb-shape0' 'fonts-wqy-zenhei' 'libpulse0'; do
    [[ "$depends" == *"$want"* ]] || fail "Depends lacks $want: $depends"
done

dpkg-deb -x "$deb" "$scratch/root"
program="$scratch/root/usr/games/burrowbop"
file -b "$program" | grep -q 'stripped' && ! file -b "$program" | grep -q 'not stripped' \
    || fail "the packaged program is not stripped"
doc="$scratch/root/usr/share/doc/burrowbop"
grep -q '^License: Expat' "$doc/copyright" 2>/dev/null || fail "no copyright file naming the licence"
[[ -f "$doc/changelog.Debian.gz" ]] || fail "no changelog.Debian.gz"
# The manual page reads without a warning from man.
page="$scratch/root/usr/share/man/man6/burrowbop.6.gz"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null) \
    || fail "man cannot read the manual page"
[[ -z "$warnings" ]] || fail "the manual page has warnings: $warnings"
((failures == 0)) || exit 1

"$here/check-installed-tree.sh" "$scratch/root" /usr games "$version"
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes," \
     "installed size $(field Installed-Size) KiB"
echo "Depends: $depends"
dpkg-deb -c "$deb"
