# Sourced helper: gives the sourcing shell an X display and a prepared 64-bit
# Wine prefix, and tears down what it started when that shell exits.
#
#   source scripts/wine-env.sh
#   wine program.exe ...
#
# By default both are fresh: a virtual display (Xvfb) and a temporary prefix.
# A caller may set, before sourcing:
#   WINE_ENV_PREFIX=<folder>  a lasting prefix, created when missing, kept at exit
#   WINE_ENV_USE_DISPLAY=1    use $DISPLAY when it answers; a virtual one otherwise
#
# Exports DISPLAY, WINEPREFIX, WINEARCH, WINEDEBUG, WINEDLLOVERRIDES and
# LAPWATCH_WINE32 (1 when 32-bit programs can run here, else 0).
# Sourcing it again, or in a shell started from one that has sourced it, reuses
# the display and prefix and leaves the cleanup to their owner. A caller that needs an EXIT trap of
# its own calls wine_env_cleanup from it.
# Works without a terminal and without standard input (CI=true, as root).

wine_env_log() {
  echo "wine-env: $*" >&2
}

wine_env_fail() {
  wine_env_log "$*"
  wine_env_cleanup
  return 1
}

# True when this shell or one it was started from has already set up a display
# and a prefix that are still usable.
wine_env_inherited() {
  [ -n "${LAPWATCH_WINE_ENV_OWNER:-}" ] &&
    kill -0 "$LAPWATCH_WINE_ENV_OWNER" 2>/dev/null &&
    [ -d "${WINEPREFIX:-/nonexistent}/drive_c" ] &&
    xdpyinfo >/dev/null 2>&1
}

# Polls (up to $1 seconds) until the X server on $DISPLAY answers.
wine_env_wait_for_display() {
  local deadline=$((SECONDS + $1))
  until xdpyinfo >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    kill -0 "$WINE_ENV_XVFB_PID" 2>/dev/null || return 1
    sleep 0.2
  done
}

# Starts Xvfb on a display number that it picks itself (-displayfd).
wine_env_start_xvfb() {
  local fdfile="$WINE_ENV_DIR/display" deadline=$((SECONDS + 30))
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
    3>"$fdfile" </dev/null >"$WINE_ENV_DIR/xvfb.log" 2>&1 &
  WINE_ENV_XVFB_PID=$!
  until [ -s "$fdfile" ] && grep -q '^[0-9]' "$fdfile"; do
    kill -0 "$WINE_ENV_XVFB_PID" 2>/dev/null || { cat "$WINE_ENV_DIR/xvfb.log" >&2; return 1; }
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
  export DISPLAY=":$(head -n1 "$fdfile" | tr -dc 0-9)"
  wine_env_wait_for_display 30
}

# A display that is already there when the caller asked for it, else a virtual one.
wine_env_open_display() {
  if [ "${WINE_ENV_USE_DISPLAY:-}" = 1 ] && [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    return 0
  fi
  wine_env_start_xvfb
}

# Debian's wine and wineboot start Wine's 32-bit loader, which hands 64-bit
# programs to the 64-bit one; a kernel built without 32-bit support cannot run
# that loader at all. There, wrappers that call the 64-bit loader directly go
# first on PATH, and LAPWATCH_WINE32=0 tells callers that 32-bit programs
# cannot run here.
wine_env_pick_loader() {
  local wine32=/usr/lib/wine/wine wine64=/usr/lib/wine/wine64 bin="$WINE_ENV_DIR/bin" tool
  if "$wine32" --version >/dev/null 2>&1 || [ ! -x "$wine64" ]; then
    export LAPWATCH_WINE32=1
    return 0
  fi
  export LAPWATCH_WINE32=0
  mkdir -p "$bin"
  printf '#!/bin/sh\nWINELOADER=%s exec %s "$@"\n' "$wine64" "$wine64" >"$bin/wine"
  for tool in wineboot winepath; do
    printf '#!/bin/sh\nexec "%s/wine" %s.exe "$@"\n' "$bin" "$tool" >"$bin/$tool"
  done
  chmod +x "$bin"/*
  export PATH="$bin:$PATH"
  wine_env_log "this kernel runs no 32-bit programs: Wine's 64-bit loader only"
}

wine_env_create_prefix() {
  export WINEPREFIX="${WINE_ENV_PREFIX:-$WINE_ENV_DIR/prefix}"
  export WINEARCH=win64
  export WINEDEBUG=-all
  # No Mono or Gecko: nothing may ask to download them. No audio drivers: a
  # virtual display has no sound device, and without a driver a sound call
  # fails quietly instead of filling the output with the sound library's errors.
  export WINEDLLOVERRIDES="mscoree=;mshtml=;winealsa.drv=;winepulse.drv=;wineoss.drv="
  if [ ! -d "$WINEPREFIX/drive_c" ]; then
    timeout 300 wineboot -i </dev/null >"$WINE_ENV_DIR/wineboot.log" 2>&1 || return 1
  fi
  wine_env_install_fonts &&
    timeout 120 wineserver -w </dev/null
}

# Wine does not find the fonts of Debian's fonts-wine by itself; without them
# "MS Sans Serif" falls back to a wider face that cuts the dialogs' labels off.
# Wine has no Arial either and takes a wider face for it, which cuts the
# display fonts' texts off; Liberation Sans has Arial's metrics.
wine_env_install_fonts() {
  if [ -d /usr/share/wine/fonts ]; then
    cp -n /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" || return 1
  fi
  timeout 120 wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /t REG_SZ \
    /d 'Liberation Sans' /f </dev/null >/dev/null 2>&1
}

wine_env_cleanup() {
  if [ -n "${WINE_ENV_DIR:-}" ]; then
    WINEPREFIX="${WINE_ENV_PREFIX:-$WINE_ENV_DIR/prefix}" wineserver -k </dev/null >/dev/null 2>&1 || true
    if [ -n "${WINE_ENV_XVFB_PID:-}" ]; then
      kill "$WINE_ENV_XVFB_PID" 2>/dev/null || true
      wait "$WINE_ENV_XVFB_PID" 2>/dev/null || true
    fi
    rm -rf "$WINE_ENV_DIR"
  fi
  WINE_ENV_DIR=
  WINE_ENV_XVFB_PID=
}

wine_env_setup() {
  wine_env_inherited && return 0
  local tool
  for tool in Xvfb xdpyinfo wine wineboot wineserver; do
    command -v "$tool" >/dev/null || { wine_env_log "missing $tool (run scripts/install-deps.sh)"; return 1; }
  done
  WINE_ENV_DIR=$(mktemp -d "${TMPDIR:-/tmp}/lapwatch-wine.XXXXXX") || return 1
  trap 'wine_env_cleanup' EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  wine_env_open_display || { wine_env_fail "Xvfb did not start"; return 1; }
  wine_env_pick_loader
  wine_env_create_prefix || {
    [ -f "$WINE_ENV_DIR/wineboot.log" ] && cat "$WINE_ENV_DIR/wineboot.log" >&2
    wine_env_fail "the Wine prefix could not be prepared"
    return 1
  }
  export LAPWATCH_WINE_ENV_OWNER=$$
  wine_env_log "display $DISPLAY, prefix $WINEPREFIX"
}

wine_env_setup
