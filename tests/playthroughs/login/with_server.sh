#!/usr/bin/env bash
# Runs a playthrough of the login scene against the local account server on a free port:
# with_server.sh SERVER CONTENT WORK -- cmake -P run.cmake arguments...
# The scene's own address is kept; only its port is pointed at this server.
set -euo pipefail
# The screens store credentials: keep them off the caller's keyring (in memory for the run).
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus
server=$1 content=$2 work=$3
shift 4
rm -rf "$work-overlay" && mkdir -p "$work-overlay/Scenes"
out=$(mktemp)
# SERVER_ARGS (optional) adds options, such as --close-after N for a server that hangs up.
# shellcheck disable=SC2086
"$server" --port 0 --account reader_1:reader_pw1 --account minor_01:minor_pw1:12 --account adult_01:adult_pw1:30 \
    --playtime 5300 --year 2026 ${SERVER_ARGS:-} >"$out" &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null; rm -f "$out"' EXIT
for _ in $(seq 50); do grep -q listening "$out" && break; sleep 0.1; done
port=$(sed -n 's/^listening on 127.0.0.1://p' "$out")
[[ -n "$port" ]] || { echo "the account server did not start"; exit 1; }
sed "s/\"Port\": 8080/\"Port\": $port/" "$content/Scenes/Login.json" >"$work-overlay/Scenes/Login.json"
# The script argument (-P FILE) comes last, after the overlay.
script=("${@: -2}")
set -- "${@:1:$#-2}"
"$@" -DEXTRA_CONTENT="$work-overlay" "${script[@]}"
