#!/usr/bin/env bash
# Installs what is needed, builds the Standalone app, the VST3 and the LV2, installs the LV2 and VST3 for this
# user and starts the Standalone app.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

kel2_install_packages
kel2_fetch_fonts
kel2_build ORV_KEL2_Standalone ORV_KEL2_VST3 ORV_KEL2_LV2

artefacts="$KEL2_BUILD/ORV_KEL2_artefacts/Release"
mkdir -p "$HOME/.lv2" "$HOME/.vst3"
rm -rf "$HOME/.lv2/ORV-KEL2.lv2" "$HOME/.vst3/ORV-KEL2.vst3"
cp -r "$artefacts/LV2/ORV-KEL2.lv2" "$HOME/.lv2/"
cp -r "$artefacts/VST3/ORV-KEL2.vst3" "$HOME/.vst3/"

echo "Installed the LV2 in $HOME/.lv2/ORV-KEL2.lv2 and the VST3 in $HOME/.vst3/ORV-KEL2.vst3."
echo "Starting the Standalone app: $artefacts/Standalone/ORV-KEL2"
exec "$artefacts/Standalone/ORV-KEL2"
