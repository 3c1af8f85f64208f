/*
 * Checks how Vuvedo2AudioProcessor reports whole-valued parameters to its listeners. A host value
 * that falls between whole steps is snapped at once, and the snapped value is reported back later
 * on the message thread. Continuous parameters, and values already on a step, are reported once as
 * set. HostView records every report per parameter index under a mutex, since reports arrive from
 * both threads.
 */
#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <thread>

namespace
{
// What a host wrapper hears of the parameters, on whatever thread they change.
struct HostView : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        const std::lock_guard<std::mutex> sl (lock);
        heard[index].push_back (value);
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    std::vector<float> of (int index)
    {
        const std::lock_guard<std::mutex> sl (lock);
        return heard[index];
    }

    std::mutex lock;
    std::map<int, std::vector<float>> heard;
};
} // namespace

TEST (WholeValueReports, AHostSettingAWholeValuedParameterBetweenStepsHearsTheValueInUse)
{
    Vuvedo2AudioProcessor p;
    HostView host;
    p.addListener (&host);

    auto* swing = p.getParameters()[ParamLayout::globalSwing];
    auto* octave = p.getParameters()[ParamLayout::globalOctave];

    // Automation on the host's thread: a continuous value, then 1.2 of the octave's 0..4.
    std::thread automation (
        [&]
        {
            swing->setValueNotifyingHost (0.3f);
            octave->setValueNotifyingHost (0.3f);
        });
    automation.join();

    // 0.3 of the octave's 0 to 4 range is 1.2, which rounds to 1 and is stored as the normalised
    // 0.25 as soon as the automation thread ends. The host hears 0.3 first and 0.25 only after
    // pumping.
    EXPECT_EQ (p.getOctSwgTranspData().octave.load(), 1);
    EXPECT_FLOAT_EQ (octave->getValue(), 0.25f);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return host.of (ParamLayout::globalOctave).size() >= 2; }));
    EXPECT_EQ (host.of (ParamLayout::globalOctave), (std::vector<float> { 0.3f, 0.25f }));
    EXPECT_EQ (host.of (ParamLayout::globalSwing), (std::vector<float> { 0.3f })) << "a continuous value is kept";

    // A whole value itself needs no report.
    octave->setValueNotifyingHost (0.75f);
    p.getValueTreeState()->getParameter ("global_swg")->setValueNotifyingHost (0.5f);
    // 0.75 is exactly 3 and is reported once. 0.4 is 1.6, which rounds to 2, so the correction 0.5
    // follows it, for five octave reports in all.
    octave->setValueNotifyingHost (0.4f);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return host.of (ParamLayout::globalOctave).size() >= 5; }));
    EXPECT_EQ (host.of (ParamLayout::globalOctave), (std::vector<float> { 0.3f, 0.25f, 0.75f, 0.4f, 0.5f }));

    p.removeListener (&host);
}
