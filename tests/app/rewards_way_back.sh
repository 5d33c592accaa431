#!/usr/bin/env bash
# The way back from 0 coins as a player meets it: a profile signed up offline, its balance set
# to 0, then the house ad from the refusal's alert and a race; again at 0, the ad mission;
# and, on a new profile, the automatic video after two races.
#   rewards_way_back.sh GASPOL SCRIPTS_DIR WORKDIR
set -euo pipefail
gaspol="$1" scripts="$2" work="$3"
export GASPOL_CREDENTIALS=file
rm -rf "$work"
"$gaspol" --headless --profile-dir "$work" --script "$scripts/signup_offline.txt" >/dev/null
for script in zero_coins_way_back daily_mission_video daily_mission_kept; do
  "$gaspol" --profile-dir "$work" profile set score 0
  echo "== $script"
  "$gaspol" --headless --profile-dir "$work" --script "$scripts/$script.txt" >/dev/null
done
# The mission is done today and stays done when the lobby is made again.
"$gaspol" --profile-dir "$work" profile get misi3 | grep -Eq '^[0-9]{4}-[0-9]{2}-[0-9]{2}$'
# The automatic video after two races, on a new profile: it pays and clears the race count.
rm -rf "$work-auto"
echo "== automatic_video"
"$gaspol" --headless --profile-dir "$work-auto" --script "$scripts/automatic_video.txt" >/dev/null
! "$gaspol" --profile-dir "$work-auto" profile get from_game 2>/dev/null
