#!/usr/bin/env bash
# scripts/cluster end to end: up, a short load run through the load balancer and every relay,
# status, down; nothing it started may be left running. Usage: ClusterScript.sh SERVER LOAD
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/zolt-cluster-test-XXXXXX)
chmod 755 "$work" # PostgreSQL runs as nobody under root
fail() {
  echo "FAIL: $*"
  "$root/scripts/cluster" down "$work/c" >/dev/null 2>&1
  rm -rf "$work"
  exit 1
}
export ZOLT_SERVER=$1
"$root/scripts/cluster" up --hash-cost minimum "$work/c" >"$work/up.txt" 2>&1 || { cat "$work/up.txt"; fail "up"; }
[ "$(grep -c ' running ' "$work/up.txt")" -eq 8 ] || { cat "$work/up.txt"; fail "not 8 processes running"; }
"$2" --settings "$work/c/settings.json" --players 40 --rounds 1 --match-seconds 1 --kill-share 0 --threads 2 \
  >"$work/load.txt" 2>&1 || { cat "$work/load.txt"; fail "the load run failed"; }
grep -q "by relay: [1-9][0-9]* [1-9][0-9]* [1-9][0-9]*$" "$work/load.txt" || { cat "$work/load.txt"; fail "rooms not on three relays"; }
pids=$(awk '{print $2}' "$work/c/processes")
"$root/scripts/cluster" down "$work/c" >/dev/null || fail "down"
for pid in $pids; do kill -0 "$pid" 2>/dev/null && fail "pid $pid still runs after down"; done
"$root/scripts/cluster" status "$work/c" >/dev/null 2>&1 && fail "status after down"
rm -rf "$work"
echo "1 passed, 0 failed"
