#include "support/EditorFixture.h"

#include <cmath>
#include <functional>
#include <limits>
#include <list>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace
{
const auto nan = std::numeric_limits<float>::quiet_NaN();

// Parameters that the SEQ page shows, each with a value other than its default and the model's view of it.
struct Shown
{
    const char* id;
    float good;
    std::function<float (Vuvedo2AudioProcessor&)> model;
};

const std::vector<Shown> shownParameters {
    { "blk1_vel_stp1", 0.5f, [] (auto& p) { return p.getBlkData (0).getCurrentSnapshot().velocity[0].get(); } },
    { "global_swg", 1.5f, [] (auto& p) { return p.getOctSwgTranspData().swing.load(); } },
    { "bc_stpblk1", 3.0f, [] (auto& p) { return (float) p.getBcData().getCurrentSnapshot().stpBlk[0].get(); } },
    { "blk1_seqsize", 5.0f, [] (auto& p) { return (float) p.getBlkData (0).getCurrentSnapshot().size.get(); } },
    { "transp_tp", 19.0f, [] (auto& p) { return (float) p.getOctSwgTranspData().transpose.load(); } },
    // With the custom scale's second key off, the custom mode moves that key and the normal mode does not.
    { "scaler_mode", 1.0f, [] (auto& p) { return (float) p.getRootScaleHandler().processScale (61); } },
};

// The ways a NaN reaches a parameter: the wrappers' and hosts' calls, on the message thread and on a host's
// own thread, and the processor's writes by index.
struct Writer
{
    const char* how;
    std::function<void (Vuvedo2AudioProcessor&, int index)> write;
};

const std::vector<Writer> nanWriters {
    { "setValue", [] (auto& p, int index) { p.getParameters()[index]->setValue (nan); } },
    { "setValueNotifyingHost", [] (auto& p, int index) { p.getParameters()[index]->setValueNotifyingHost (nan); } },
    { "setValueNotifyingHost on a host thread",
      [] (auto& p, int index)
      {
          std::thread host ([&] { p.getParameters()[index]->setValueNotifyingHost (nan); });
          host.join();
      } },
    { "setValueToValueTree", [] (auto& p, int index) { p.setValueToValueTree (index, nan); } },
};

float rawValue (const Vuvedo2AudioProcessor& p, int index)
{
    float v = -1.0f;
    p.getValueFromValueTree (v, index);
    return v;
}

std::vector<double> valuesOf (const juce::Slider& s)
{
    if (s.isTwoValue())
        return { s.getMinValue(), s.getMaxValue() };
    if (s.isThreeValue())
        return { s.getMinValue(), s.getValue(), s.getMaxValue() };
    return { s.getValue() };
}

std::vector<juce::Slider*> slidersIn (juce::Component& root)
{
    std::vector<juce::Slider*> found;
    std::function<void (juce::Component&)> visit = [&] (juce::Component& c)
    {
        if (auto* slider = dynamic_cast<juce::Slider*> (&c))
            found.push_back (slider);
        for (auto* child : c.getChildren())
            visit (*child);
    };
    visit (root);
    return found;
}

::testing::AssertionResult everySliderHoldsANumber (juce::Component& root)
{
    for (auto* slider : slidersIn (root))
        for (auto v : valuesOf (*slider))
            if (std::isnan (v))
                return ::testing::AssertionFailure()
                    << "a slider holds NaN: " << slider->getName() << " " << slider->getTooltip();
    return ::testing::AssertionSuccess();
}

// Hears the values of every slider of an editor. A slider handed a NaN and its Value call each other through
// the message queue without end, which the loop drains without ever returning: the watch, called on each
// turn, puts a number back, so that such a fault fails the test instead of hanging it.
class NaNWatch : private juce::Value::Listener
{
public:
    explicit NaNWatch (juce::Component& root)
    {
        for (auto* slider : slidersIn (root))
        {
            auto& watched = watchedValues.emplace_back (slider, juce::Value());
            watched.second.referTo (slider->getValueObject());
            watched.second.addListener (this);
        }
    }

    ~NaNWatch() override
    {
        for (auto& watched : watchedValues)
            watched.second.removeListener (this);
    }

    bool sawNaN = false;

private:
    void valueChanged (juce::Value& value) override
    {
        if (! std::isnan ((double) value.getValue()))
            return;

        sawNaN = true;
        for (auto& watched : watchedValues)
            if (watched.second.refersToSameSourceAs (value) && watched.first != nullptr)
                watched.first->setValue (watched.first->getMinimum(), juce::dontSendNotification);
    }

    // A list, since a Value that moves loses its listeners.
    std::list<std::pair<juce::Component::SafePointer<juce::Slider>, juce::Value>> watchedValues;
};

class NaNParameterWrites : public EditorFixture
{
protected:
    int indexOf (const Shown& s) const { return processor.getParamIds().indexOf (s.id); }

    // Sets each shown parameter to its good value, writes NaN to it in every way and expects the good value
    // after each write in the parameter, the state and the model.
    void writeNaNs()
    {
        processor.setValueToValueTree (processor.getParamIds().indexOf ("scaler_c_b2"), 0.0f);

        for (const auto& w : nanWriters)
            for (const auto& s : shownParameters)
            {
                const auto index = indexOf (s);
                processor.setValueToValueTree (index, s.good);
                const auto normalised = processor.getParameters()[index]->getValue();
                const auto model = s.model (processor);

                w.write (processor, index);
                expectLastGoodValues (s, w, normalised, model);
            }
    }

    void expectLastGoodValues (const Shown& s, const Writer& w, float normalised, float model)
    {
        const auto index = indexOf (s);
        EXPECT_EQ (processor.getParameters()[index]->getValue(), normalised) << s.id << " by " << w.how;
        EXPECT_EQ (rawValue (processor, index), s.good) << s.id << " by " << w.how;
        EXPECT_EQ (s.model (processor), model) << s.id << " by " << w.how;
    }

    // A parameter that holds NaN hands it to its controls again and again: the message loop would never return.
    ::testing::AssertionResult everyShownParameterHoldsANumber() const
    {
        for (const auto& s : shownParameters)
            if (std::isnan (rawValue (processor, indexOf (s))))
                return ::testing::AssertionFailure() << s.id << " holds NaN";
        return ::testing::AssertionSuccess();
    }
};
} // namespace

TEST_F (NaNParameterWrites, KeepTheLastGoodValueInTheParameterTheStateAndTheModelAndALaterEditorShowsIt)
{
    close();
    writeNaNs();

    processor.getValueTreeState()->copyState();
    for (const auto& s : shownParameters)
    {
        const auto stored = processor.getValueTreeState()->state.getChildWithProperty ("id", s.id)["value"];
        EXPECT_EQ ((float) stored, s.good) << s.id;
    }

    ASSERT_TRUE (everyShownParameterHoldsANumber());
    open();
    EXPECT_TRUE (everySliderHoldsANumber (*editor));
}

TEST_F (NaNParameterWrites, NeverReachAControlOfAnOpenEditor)
{
    NaNWatch watch (*editor);
    writeNaNs();
    EXPECT_TRUE (everySliderHoldsANumber (*editor));
    ASSERT_TRUE (everyShownParameterHoldsANumber());

    // The controls hear of a host thread's writes through the message queue, ahead of this.
    auto delivered = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([delivered] { *delivered = true; });
    ASSERT_TRUE (pumpMessagesUntil ([&] { return *delivered; }));

    EXPECT_FALSE (watch.sawNaN);
    EXPECT_TRUE (everySliderHoldsANumber (*editor));
}
