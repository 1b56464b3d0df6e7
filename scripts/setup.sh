# Shared by scripts/run and scripts/test: installs what the build needs, then
# configures and builds into build/ (the program folder is build/program), or,
# with sanitize=1 set by scripts/test --sanitize, a Debug build with AddressSanitizer
# and UBSan into build-sanitize/ (g++ brings their run-time libraries).
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [ "${sanitize:-0}" = 1 ]; then
    BUILD="$ROOT/build-sanitize"
    CONFIGURE=(-DCMAKE_BUILD_TYPE=Debug -DTAMLO_SANITIZE=ON)
else
    BUILD="$ROOT/build"
    CONFIGURE=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
fi
# libxcb1-dev: the program asks the X server and the window manager where its windows are.
# xvfb and the window managers: tests place windows on an X screen of their own, framed as each
# of them frames a window; xwininfo (x11-utils) measures them there, xdotool clicks with the real pointer.
# libreoffice-writer-nogui, poppler-utils and fonts-noto-core: the per-dog documents are laid out
# by LibreOffice with Noto Sans, DejaVu Sans or Liberation Sans standing in for Tahoma, as on
# people's desktops, and their PDF pages counted.
PACKAGES=(cmake g++ make pkg-config qt6-base-dev libqt6sql6-sqlite qt6-translations-l10n
          libsqlite3-dev libgl-dev fonts-dejavu-core fonts-liberation2
          libzip-dev libxcb1-dev xdg-utils x11-utils xvfb openbox fluxbox icewm metacity xdotool
          jwm evilwm i3-wm dwm
          libreoffice-writer-nogui poppler-utils fonts-noto-core)

missing_packages() {
    local pkg
    for pkg in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || echo "$pkg"
    done
}

install_packages() {
    local missing
    missing=$(missing_packages | tr '\n' ' ')
    [ -z "${missing// }" ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages. Run as root:"
        echo "  apt-get update && apt-get install -y $missing"
        exit 1
    fi
    echo "Installing: $missing"
    export DEBIAN_FRONTEND=noninteractive
    local log
    log=$(mktemp)
    # shellcheck disable=SC2086
    if ! { apt-get update -qq && apt-get install -y -qq $missing; } </dev/null >"$log" 2>&1; then
        tail -n 40 "$log"
        echo "Installing the packages failed."
        exit 1
    fi
    rm -f "$log"
}

build_tamlo() {
    local log="$BUILD/build.log"
    mkdir -p "$BUILD"
    if ! { cmake -S "$ROOT" -B "$BUILD" "${CONFIGURE[@]}" &&
           cmake --build "$BUILD" -j "$(nproc)"; } >"$log" 2>&1 </dev/null; then
        tail -n 60 "$log"
        echo "Build failed (full log: $log)"
        exit 1
    fi
    echo "Built: $BUILD/program"
}

install_packages
build_tamlo
