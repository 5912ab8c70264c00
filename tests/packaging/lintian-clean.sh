#!/bin/bash
# lintian, pedantic, finds no error and no warning in what scripts/package
# built: the .changes and with it the .dsc and the .debs. Info and pedantic
# tags are shown, and so are the tags debian/*lintian-overrides overrides,
# with their reasons.
#   lintian-clean.sh PACKAGE_DIR VERSION
set -euo pipefail
dir=$1 version=$2
changes="$dir/burrowbop_${version}-1_$(dpkg --print-architecture).changes"
[[ -f "$changes" ]] || { echo "FAIL: no $(basename "$changes") in $dir"; ls "$dir"; exit 1; }
# lintian counts an overridden tag it shows towards --fail-on, so the
# verdict comes from its report instead; it still fails when it cannot check.
report=$(lintian --display-info --pedantic --show-overrides --fail-on none "$changes")
echo "$report"
if grep -q '^[EW]: ' <<<"$report"; then
    echo "FAIL: lintian reports errors or warnings"
    exit 1
fi
echo "lintian: no error and no warning in $(basename "$changes"), the .dsc and the .debs"
