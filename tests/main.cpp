#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>

// JUCE's message manager and timers need to exist for the processor; tests drive them explicitly.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
