#!/usr/bin/env bash
# Usage: stands_alone.sh jnicmpi.so
# The bridge needs only the system's libraries, and exports only its two hooks and 18 native methods.
set -euo pipefail

! readelf --dynamic "$1" | grep NEEDED | grep -Ev '\[(libc|libm|libstdc\+\+|libgcc_s|libasan|libubsan|ld-linux.*)\.so' || exit 1

exports=$(nm --dynamic --defined-only --just-symbols "$1")
echo "$exports"
(($(grep -Ec '^(JNI_On|Java_com_)' <<<"$exports") == 20 && $(wc -l <<<"$exports") == 20))
