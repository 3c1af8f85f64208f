#include "pages/modulation/OrvMod2_GuiBase.h"

OrvMod2_GuiBase::OrvMod2_GuiBase() = default;

OrvMod2_GuiBase::~OrvMod2_GuiBase() = default;

void OrvMod2_GuiBase::setBaseColor (juce::Colour& colour)
{
    baseColor = colour;
    updateCompColor();
}
