#!/usr/bin/env bash
# The lobby's coin thresholds as a player meets them: a profile signed up offline, its balance
# set to each edge, then that balance's script.
#   balance_thresholds.sh GASPOL SCRIPTS_DIR WORKDIR
set -euo pipefail
gaspol="$1" scripts="$2" work="$3"
export GASPOL_CREDENTIALS=file
for balance in 499 99 6999 7000; do
  profile="$work/$balance"
  rm -rf "$profile"
  "$gaspol" --headless --profile-dir "$profile" --script "$scripts/signup_offline.txt" >/dev/null
  "$gaspol" --profile-dir "$profile" profile set score "$balance"
  echo "== $balance coins"
  "$gaspol" --headless --profile-dir "$profile" --script "$scripts/balance_$balance.txt" >/dev/null
done
