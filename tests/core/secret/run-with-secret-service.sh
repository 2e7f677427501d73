#!/bin/sh
# Runs a test program against a private Secret Service: a new session bus
# with its own gnome-keyring, unlocked with a throw-away password, in a
# throw-away home, so no real keyring is ever touched. When no service can
# be started the program runs without one and its tests skip.
set -u
if ! command -v dbus-run-session >/dev/null 2>&1 || ! command -v gnome-keyring-daemon >/dev/null 2>&1; then
  echo "run-with-secret-service: dbus-run-session or gnome-keyring-daemon is missing"
  VELMAR_SECRET_SERVICE= DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/velmar-bus "$@"
  exit $?
fi
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
HOME="$home"
XDG_DATA_HOME="$home/data"
XDG_CONFIG_HOME="$home/config"
XDG_CACHE_HOME="$home/cache"
XDG_RUNTIME_DIR="$home/run"
export HOME XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME XDG_RUNTIME_DIR
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
dbus-run-session -- sh -c '
  if printf "velmar-test-keyring" | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1; then
    VELMAR_SECRET_SERVICE=1
    export VELMAR_SECRET_SERVICE
  else
    echo "run-with-secret-service: gnome-keyring-daemon did not start"
  fi
  exec "$@"' sh "$@"
