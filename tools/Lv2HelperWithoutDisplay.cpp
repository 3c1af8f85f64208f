// JUCE's LV2 helper writes the bundle's .ttl files by loading the plug-in, which makes its editor to learn whether
// it resizes. JUCE opens the display named by DISPLAY then, or ":0.0" where none is set, which may be another
// program's X server, and Xlib aborts the helper when that server ends before it. The editor needs no display for
// that: this is JUCE's program run with a display name that Xlib refuses without connecting anywhere.
#include <cstdlib>

#define main juceLv2HelperMain
#include <juce_audio_plugin_client/LV2/juce_LV2TurtleDumpProgram.cpp>
#undef main

int main (int argc, const char** argv)
{
    setenv ("DISPLAY", "none", 1);
    return juceLv2HelperMain (argc, argv);
}
