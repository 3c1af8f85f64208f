/*
 * Tests how a two-value slider attachment links a range slider's two thumbs to the "lo" and "hi"
 * float parameters of a processor state. RangeHost logs every parameter set and every gesture
 * begin or end that a host would see. The fixture builds a 200 px slider, attaches it to those
 * parameters, and counts the slider's change notifications. Tests drive the slider with synthetic
 * mouse events, parameter writes from a separate thread, and message pumping. They then check the
 * log, the thumb positions and the change count. One test exists to run under ThreadSanitizer.
 */
#include "pages/modulation/TwoValueSliderAttachment.h"
#include "support/MessagePump.h"
#include "support/SilentProcessor.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// A processor with only a range's two parameters, logging the gestures a host would see.
struct RangeHost : SilentProcessor, juce::AudioProcessorListener
{
    // Registering itself routes the host-facing callbacks below into the log; the destructor
    // unregisters before the members go.
    RangeHost() { addListener (this); }

    ~RangeHost() override { removeListener (this); }

    // Both parameters step 0.001 over 0 to 1, so a normalised value equals the real one; the
    // defaults 0.2 and 0.6 are the thumb positions the first test expects.
    static juce::AudioProcessorValueTreeState::ParameterLayout layout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout l;
        l.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "lo", 1 }, "Lo",
                                                            juce::NormalisableRange<float> (0.0f, 1.0f, 0.001f), 0.2f));
        l.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "hi", 1 }, "Hi",
                                                            juce::NormalisableRange<float> (0.0f, 1.0f, 0.001f), 0.6f));
        return l;
    }

    // The index follows the order in which parameters were added to the layout, so "set 0" is "lo"
    // and "set 1" is "hi".
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        note ("set " + juce::String (index));
    }
    void audioProcessorChanged (juce::AudioProcessor*, const juce::AudioProcessorListener::ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        note ("begin " + juce::String (index));
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        note ("end " + juce::String (index));
    }

    const juce::String getName() const override { return "range"; }

    // layout() is static so it can be called in this initialiser.
    juce::AudioProcessorValueTreeState state { *this, nullptr, "RANGE", layout() };
    // Automation threads report here too.
    void note (const juce::String& entry)
    {
        // The lock keeps appends from the automation thread apart from those made on the message
        // thread.
        const juce::ScopedLock lock (logLock);
        log.add (entry);
    }

    juce::CriticalSection logLock;
    juce::StringArray log;
};

// Tests wait on this count to know when a queued thumb update has reached the slider.
struct CountingListener : juce::Slider::Listener
{
    void sliderValueChanged (juce::Slider*) override { ++changes; }
    int changes = 0;
};

class TwoValueAttachment : public ::testing::Test
{
protected:
    // Mouse x positions only map to values once the slider has a width. The counter is added after
    // the attachment, so any notification from the attachment's first placing of the thumbs is not
    // counted.
    TwoValueAttachment()
    {
        slider.setBounds (0, 0, 200, 20);
        attachment = std::make_unique<TwoValueSliderAttachment> (host.state, "lo", "hi", slider);
        slider.addListener (&counter);
    }

    ~TwoValueAttachment() override { slider.removeListener (&counter); }

    // The id must be one of the layout's two, "lo" or "hi".
    juce::RangedAudioParameter& param (const char* id) { return *host.state.getParameter (id); }

    // Sets both parameters from a thread of their own, as host automation does.
    void automateFromAnotherThread (std::initializer_list<std::pair<const char*, float>> changes)
    {
        // The lambda copies the change list, and join() ensures every write is done before the
        // test pumps messages.
        std::thread automation (
            [this, changes]
            {
                for (const auto& [id, value] : changes)
                    param (id).setValueNotifyingHost (value);
            });
        automation.join();
    }

    // y is 10, the middle of the 20 px high slider. downX of -1 means the press happens at x;
    // drags pass the original press position instead.
    juce::MouseEvent mouseAt (float x, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier,
                              float downX = -1.0f)
    {
        downX = downX < 0.0f ? x : downX;
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        return { source,
                 { x, 10.0f },
                 mods,
                 0.0f,
                 0.0f,
                 0.0f,
                 0.0f,
                 0.0f,
                 &slider,
                 &slider,
                 juce::Time::getCurrentTime(),
                 { downX, 10.0f },
                 juce::Time::getCurrentTime(),
                 1,
                 false };
    }

    // Members are destroyed in reverse order, so the attachment goes before the slider and the
    // host it refers to.
    RangeHost host;
    juce::Slider slider { juce::Slider::TwoValueHorizontal, juce::Slider::NoTextBox };
    std::unique_ptr<TwoValueSliderAttachment> attachment;
    CountingListener counter;
};
} // namespace

TEST_F (TwoValueAttachment, ThumbsStartAtTheParametersAndTakeTheRange)
{
    EXPECT_FLOAT_EQ ((float) slider.getMinValue(), 0.2f);
    EXPECT_FLOAT_EQ ((float) slider.getMaxValue(), 0.6f);
    // The slider's interval comes from the parameter's 0.001 step, compared as the double of that
    // float.
    EXPECT_DOUBLE_EQ (slider.getInterval(), (double) 0.001f);
}

TEST_F (TwoValueAttachment, ADragIsOneGestureOnBothParametersInOrder)
{
    // A press at 40 px dragged to 80 px must move only the minimum thumb. Both parameters still
    // open and close a gesture.
    slider.mouseDown (mouseAt (40.0f));
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    slider.mouseDrag (mouseAt (60.0f, left, 40.0f));
    slider.mouseDrag (mouseAt (80.0f, left, 40.0f));
    // The slider reports a thumb's move asynchronously, as it does between a user's drag events.
    pumpMessagesUntil ([this] { return counter.changes > 0; });
    slider.mouseUp (mouseAt (80.0f, left, 40.0f));

    // The minimum is begin 0, begin 1, at least one set 0, end 0 and end 1.
    ASSERT_GE (host.log.size(), 5) << host.log.joinIntoString (", ");
    EXPECT_EQ (host.log[0], "begin 0");
    EXPECT_EQ (host.log[1], "begin 1");
    EXPECT_EQ (host.log[host.log.size() - 2], "end 0");
    EXPECT_EQ (host.log[host.log.size() - 1], "end 1");
    EXPECT_TRUE (host.log.contains ("set 0")) << host.log.joinIntoString (", ");
    EXPECT_FALSE (host.log.contains ("set 1")) << "the untouched thumb sends nothing";
    // The check is made in real units: convertFrom0to1 maps the normalised parameter value back to
    // the thumb's scale.
    EXPECT_NEAR (param ("lo").convertFrom0to1 (param ("lo").getValue()), slider.getMinValue(), 0.001);
}

TEST_F (TwoValueAttachment, ARightButtonPressChangesNoParameter)
{
    const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    // The global modifiers are set as well as the events', and cleared afterwards so later code
    // sees no held right button.
    juce::ModifierKeys::currentModifiers = right;
    slider.mouseDown (mouseAt (150.0f, right));
    slider.mouseUp (mouseAt (150.0f, right));
    juce::ModifierKeys::currentModifiers = {};
    EXPECT_FALSE (host.log.contains ("set 0") || host.log.contains ("set 1"));
}

TEST_F (TwoValueAttachment, AutomationFromAnotherThreadIsAppliedOnceWithTheLatestValues)
{
    // There are three writes and two of them go to "lo". Only the latest values, 0.35 and 0.9,
    // should reach the thumbs, with one change each.
    automateFromAnotherThread ({ { "lo", 0.3f }, { "lo", 0.35f }, { "hi", 0.9f } });
    EXPECT_TRUE (pumpMessagesUntil ([this] { return counter.changes > 0; }));
    // Extra pumping lets any further queued update arrive, so the count of 2 is final.
    pumpMessages (50);

    EXPECT_FLOAT_EQ ((float) slider.getMinValue(), 0.35f);
    EXPECT_FLOAT_EQ ((float) slider.getMaxValue(), 0.9f);
    EXPECT_EQ (counter.changes, 2) << "one change per thumb, not one per write";
}

TEST_F (TwoValueAttachment, MinimumAutomatedAboveTheMaximumPushesBothThumbsButNotTheOtherParameter)
{
    // This write is made on the message thread and is checked without pumping. A minimum of 0.8
    // above the 0.6 maximum drags the max thumb to 0.8 while "hi" stays at 0.6.
    param ("lo").setValueNotifyingHost (0.8f);

    EXPECT_FLOAT_EQ ((float) slider.getMinValue(), 0.8f);
    EXPECT_FLOAT_EQ ((float) slider.getMaxValue(), 0.8f);
    EXPECT_FLOAT_EQ (param ("hi").getValue(), 0.6f);
}

TEST_F (TwoValueAttachment, DestroyedWithAnUpdatePendingLeavesTheSliderAlone)
{
    automateFromAnotherThread ({ { "lo", 0.1f }, { "hi", 0.95f } });
    // The attachment is destroyed while its updates are still queued; the thumbs must keep their
    // defaults.
    attachment.reset();
    pumpMessages (50);

    EXPECT_FLOAT_EQ ((float) slider.getMinValue(), 0.2f);
    EXPECT_FLOAT_EQ ((float) slider.getMaxValue(), 0.6f);
}

// Under ThreadSanitizer: automation on its own thread while the message thread applies, drags and finally
// destroys the attachment.
TEST_F (TwoValueAttachment, AutomationRacingTheMessageThreadIsRaceFree)
{
    // The flag is atomic because the automation thread reads it while this thread writes it.
    std::atomic<bool> running { true };
    std::thread automation (
        [this, &running]
        {
            auto v = 0.0f;

            while (running)
            {
                // v climbs by 0.01 and wraps to 0 once past 0.9; "hi" mirrors it at 1 - v, so it
                // falls below "lo" for v above 0.5.
                v = v > 0.9f ? 0.0f : v + 0.01f;
                param ("lo").setValueNotifyingHost (v);
                param ("hi").setValueNotifyingHost (1.0f - v);
                std::this_thread::yield();
            }
        });

    for (int round = 0; round < 40; ++round)
    {
        pumpMessages (2);
        // Values cycle 0, 0.1 … 0.4 with a synchronous notification; true lets the max thumb be
        // nudged if needed.
        slider.setMinValue (0.1 * (round % 5), juce::sendNotificationSync, true);
    }

    // The attachment is destroyed while automation still runs, and the loop is stopped only
    // afterwards; pumping then drains whatever was still queued.
    attachment.reset();
    running = false;
    automation.join();
    pumpMessages (20);
    SUCCEED();
}
