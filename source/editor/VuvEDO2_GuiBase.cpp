/*
 * A destroyed panel first cancels its queued async update and timer.
 */
#include "editor/VuvEDO2_GuiBase.h"

VuvEDO2_GuiBase::VuvEDO2_GuiBase() = default;

VuvEDO2_GuiBase::~VuvEDO2_GuiBase()
{
    cancelPendingUpdate();
    stopTimer();
}

void VuvEDO2_GuiBase::setBaseColor (juce::Colour&) { updateCompColor(); }
