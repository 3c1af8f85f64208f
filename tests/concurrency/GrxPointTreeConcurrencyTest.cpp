#include "editor/EditorTestHub.h"
#include "pages/modulation/OrvGRX_PointTree.h"
#include "pages/modulation/OrvMod2_GrxPanel.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
OrvGRX_PointList drawing (int count, float level)
{
    OrvGRX_PointList points;

    for (int i = 0; i < count; ++i)
        points.push_back ({ (float) i / (float) count, level, i % 2 == 0 });

    return points;
}

juce::MemoryBlock stateWithDrawing (int count)
{
    Vuvedo2AudioProcessor source;
    source.getGrxData (1).pointTree = OrvGRX_PointTree::toTree (drawing (count, 0.25f), 2);
    juce::MemoryBlock data;
    source.getStateInformation (data);
    return data;
}

// A drawing is whole when it has one of the counts written and every point carries its three values.
bool isWhole (const juce::XmlElement& points)
{
    const auto count = points.getNumChildElements();

    if (count < 2 || count > 5)
        return false;

    for (const auto* child : points.getChildIterator())
        if (! (child->hasAttribute ("xfactor") && child->hasAttribute ("yfactor") && child->hasAttribute ("breakflag")))
            return false;

    return true;
}
}

// The envelope page replaces the slot's point tree on the message thread while the host saves and restores
// the session on threads of its own.
TEST (GrxPointTreeConcurrency, HostThreadsNeverSeeAHalfReplacedDrawing)
{
    Vuvedo2AudioProcessor processor;
    EditorTestHub hub (700, 400, &processor);
    OrvMod2_GrxPanel page (processor.getGrxData (1).pointTree, 1);
    hub.addAndMakeVisible (page);
    page.setBounds (0, 0, 600, 300);

    const auto stateA = stateWithDrawing (2), stateB = stateWithDrawing (4);
    std::atomic<bool> stop { false };
    std::atomic<int> saves { 0 }, broken { 0 };

    std::thread loader (
        [&]
        {
            for (int i = 0; ! stop; ++i)
            {
                const auto& state = i % 2 == 0 ? stateA : stateB;
                processor.setStateInformation (state.getData(), (int) state.getSize());
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            }
        });

    std::thread saver (
        [&]
        {
            while (! stop)
            {
                juce::MemoryBlock data;
                processor.getStateInformation (data);
                const auto xml = juce::AudioProcessor::getXmlFromBinary (data.getData(), (int) data.getSize());
                const auto* points = xml != nullptr ? xml->getChildByName ("grx2") : nullptr;

                if (points == nullptr || ! isWhole (*points))
                    ++broken;

                ++saves;
            }
        });

    auto& field = page.getEnvPanel().getField();
    const auto start = juce::Time::getMillisecondCounter();

    for (int i = 0; (juce::Time::getMillisecondCounter() - start < 1500 || saves < 10)
         && juce::Time::getMillisecondCounter() - start < 120000;
         ++i)
    {
        field.loadPoints (drawing (i % 2 == 0 ? 3 : 5, (float) (i % 10) / 10.0f));
        field.handOverNow();

        // Many replacements in a row, so that a host thread often reads the tree while one happens.
        for (int k = 0; k < 200; ++k)
            page.updateValueTree();

        page.updateEnvDisp();
        pumpMessages (1);
    }

    stop = true;
    loader.join();
    saver.join();

    EXPECT_GE (saves.load(), 10);
    EXPECT_EQ (broken.load(), 0);
}
