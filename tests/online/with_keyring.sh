#!/usr/bin/env bash
# Runs a test program on a private message bus with an unlocked keyring; without the tools
# the program runs as it is and its keyring case skips itself.
set -u
if ! command -v dbus-run-session >/dev/null || ! command -v gnome-keyring-daemon >/dev/null; then
    echo "no dbus-run-session or gnome-keyring-daemon: the keyring case is skipped"
    exec "$@"
fi
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
HOME="$home" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home" dbus-run-session -- bash -c '
    echo -n test | gnome-keyring-daemon --unlock --components=secrets >/dev/null
    SL_TEST_KEYRING=1 "$@"' keyring "$@"
