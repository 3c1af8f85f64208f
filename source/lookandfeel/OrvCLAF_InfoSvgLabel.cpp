/*
 * Draws a label as an info icon: the label's background fill, then a disc with a dot and a stem
 * cut out, scaled to fit and centred.
 */
#include "lookandfeel/OrvCLAF_InfoSvgLabel.h"

OrvCLAF_InfoSvgLabel::OrvCLAF_InfoSvgLabel()
{
    // Designed in a 924 by 923 box; the dot and the stem are holes in the disc.
    icon.addEllipse (0.0f, 0.0f, 924.0f, 923.0f);
    icon.addEllipse (420.0f, 153.0f, 149.0f, 134.0f);
    icon.startNewSubPath (301.0f, 361.0f);
    icon.lineTo (560.0f, 361.0f);
    icon.lineTo (490.0f, 680.0f);
    icon.lineTo (579.0f, 680.0f);
    icon.lineTo (565.0f, 747.0f);
    icon.lineTo (370.0f, 747.0f);
    icon.lineTo (440.0f, 428.0f);
    icon.lineTo (316.0f, 428.0f);
    icon.closeSubPath();
    // Even-odd winding is what makes the dot and stem holes; with non-zero winding they would fill
    // solid.
    icon.setUsingNonZeroWinding (false);
}

void OrvCLAF_InfoSvgLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    g.setColour (juce::Colour (0xffcccccc));
    // The true flag keeps the 924 by 923 proportions while fitting the icon centred in the label.
    g.fillPath (icon, icon.getTransformToScaleToFit (label.getLocalBounds().toFloat(), true));
}
