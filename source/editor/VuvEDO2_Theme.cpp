#include "editor/VuvEDO2_Theme.h"

VuvEDO2_Theme::VuvEDO2_Theme()
    : colours { juce::Colour (0xff1d1d1d), // tabs, page panels
                juce::Colour (0xff030303), // editor background, status bar, logo labels
                juce::Colour (0xff2d90f5), // step row: pitch
                juce::Colour (0xff6db3f8), // step row: on/off
                juce::Colour (0xff50c9c6), // step row: octave
                juce::Colour (0xff4bc16b), // step row: velocity
                juce::Colour (0xfff3d445), // step row: gate
                juce::Colour (0xfffb822c), // step row: probability
                juce::Colour (0xffdf6f72), // step row: shift
                juce::Colour (0xff303030), juce::Colour (0xffdddddd), juce::Colour (0xff282828),
                juce::Colour (0xff282828), juce::Colour (0xff858585), juce::Colour (0xff303030),
                juce::Colour (0xff1d4443), // message window panel
                juce::Colour (0xffefe1cd) } // message window text
{
}

juce::Colour VuvEDO2_Theme::colour (int index) const
{
    return colours[static_cast<size_t> (juce::jlimit (0, numColours - 1, index))];
}
