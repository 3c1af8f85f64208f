#!/usr/bin/env bash
# Fetches the Exo 2 typefaces that the editor embeds into source/resources/fonts/ (checked by SHA-256).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

kel2_fetch_fonts
