#include "HostedPlugin.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

// The editor opened in a window as a Linux host opens it: until the view is attached, messages posted while
// the editor is built run on the plug-in's own message thread, beside the host's.
TEST (Vst3PluginEditor, OpeningItInAWindowChangesNoParameterOfTheSession)
{
    const auto plugin = HostedPlugin::loadVst3();
    ASSERT_NE (plugin, nullptr) << "the built VST3 did not load";

    std::vector<float> before;
    for (auto* parameter : plugin->getParameters())
        before.push_back (parameter->getValue());

    const auto changed = [&]
    {
        juce::StringArray names;
        for (auto* parameter : plugin->getParameters())
            if (parameter->getValue() != before[(size_t) parameter->getParameterIndex()])
                names.add (parameter->getName (64));
        return names;
    };

    {
        juce::DocumentWindow window ("ORV-KEL2", juce::Colours::black, 0);
        window.setUsingNativeTitleBar (true);
        window.setContentOwned (plugin->createEditorIfNeeded(), true);
        window.setVisible (true);
        pumpMessagesUntil ([&] { return ! changed().isEmpty(); }, 2000);
    }

    EXPECT_EQ (changed().joinIntoString (", "), "");
}
