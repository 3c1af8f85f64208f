#!/usr/bin/env bash
# Installs what is needed, builds every target and runs every test.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

kel2_install_packages
kel2_fetch_fonts
kel2_build

cd "$KEL2_BUILD"
# Editor tests need a display; a private X server keeps them off the user's screen.
xvfb-run -a -s "-screen 0 1920x1200x24" \
    ctest --output-on-failure --parallel "$(nproc)" --timeout 600
