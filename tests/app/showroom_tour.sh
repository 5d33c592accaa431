#!/usr/bin/env bash
# The showroom as a player meets it: a profile signed up offline, given 50000 coins, then the
# showroom tour (scripts/showroom_tour.txt), headless or in a window under Xvfb.
#   showroom_tour.sh GASPOL SCRIPTS_DIR PROFILE_DIR [window]
set -euo pipefail
gaspol="$1" scripts="$2" profile="$3" mode="${4:-headless}"
export GASPOL_CREDENTIALS=file
rm -rf "$profile"
"$gaspol" --headless --profile-dir "$profile" --script "$scripts/signup_offline.txt" >/dev/null
"$gaspol" --profile-dir "$profile" profile set score 50000
if [ "$mode" = window ]; then
  LIBGL_ALWAYS_SOFTWARE=1 "${XVFB_RUN:-xvfb-run}" -a -s "-screen 0 1280x720x24" \
    "$gaspol" --profile-dir "$profile" --script "$scripts/showroom_tour.txt"
else
  "$gaspol" --headless --profile-dir "$profile" --script "$scripts/showroom_tour.txt"
fi
