/*
 * Runs the host tests under gtest once a PrivateHome, the window manager atoms and JUCE's GUI
 * initialiser are in place.
 */
#include "support/PrivateHome.h"
#include "support/XServerAtoms.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>

int main (int argc, char** argv)
{
    PrivateHome home;
    createWindowManagerAtoms();
    juce::ScopedJuceInitialiser_GUI juceInit;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
