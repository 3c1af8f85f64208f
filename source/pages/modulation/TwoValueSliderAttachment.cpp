/*
 * Binds a two-thumb slider to two parameters through a private implementation that listens in both
 * directions. A parameter change arrives through setValue and moves the matching thumb while a
 * flag makes the slider's echo return early instead of being written back. A thumb move arrives
 * through sliderValueChanged and writes both thumbs' values to their parameters. Drag start and
 * end open and close a change gesture on every id. The implementation is built by the outer
 * constructor and destroyed with it.
 */
#include "pages/modulation/TwoValueSliderAttachment.h"

#include "pages/modulation/MultiValueAttachedControlBase.h"

class TwoValueSliderAttachment::Pimpl : private MultiValueAttachedControlBase, private juce::Slider::Listener
{
public:
    Pimpl (juce::AudioProcessorValueTreeState& s, const juce::String& minID, const juce::String& maxID,
           juce::Slider& sliderToUse)
        : MultiValueAttachedControlBase (s, { minID, maxID }), minParamID (minID), maxParamID (maxID),
          slider (sliderToUse)
    {
        // Either id may name no parameter; in that case the slider keeps whatever range it already
        // had.
        const auto* minParam = getParameter (minParamID);
        const auto* maxParam = getParameter (maxParamID);

        if (minParam != nullptr && maxParam != nullptr)
        {
            // Both thumbs share one scale, running from the min parameter's start to the max
            // parameter's end, with step and skew taken from the max parameter. For example, min
            // 0..50 and max 20..100 give a slider range of 0..100.
            const auto& maxRange = maxParam->getNormalisableRange();
            slider.setNormalisableRange ({ (double) minParam->getNormalisableRange().start, (double) maxRange.end,
                                           (double) maxRange.interval, (double) maxRange.skew, false });
        }

        // This runs before the slider listener is added, so any thumb move it causes reaches no
        // sliderValueChanged here.
        sendInitialUpdate();
        slider.addListener (this);
    }

    ~Pimpl() override
    {
        // Slider callbacks are stopped first, so none can arrive while the parameter side is being
        // removed.
        slider.removeListener (this);
        removeListener();
    }

private:
    void setValue (const juce::String& id, float value) override
    {
        // The lock pairs with the one in sliderValueChanged. The flag makes the synchronous
        // notification sent by setMinValue or setMaxValue return early there. The last argument,
        // true, lets one thumb push the other along rather than being clamped by it. An id that
        // matches neither parameter is ignored.
        const juce::ScopedLock lock (callbackLock);
        const juce::ScopedValueSetter<bool> ignoring (ignoreCallbacks, true);

        if (id == minParamID)
            slider.setMinValue (value, juce::sendNotificationSync, true);
        else if (id == maxParamID)
            slider.setMaxValue (value, juce::sendNotificationSync, true);
    }

    void sliderValueChanged (juce::Slider*) override
    {
        const juce::ScopedLock lock (callbackLock);

        // Changes made while the right button is down are dropped, so a right-click on the slider
        // writes nothing.
        if (ignoreCallbacks || juce::ModifierKeys::currentModifiers.isRightButtonDown())
            return;

        // Both values are written on every change, whichever thumb moved.
        setNewUnnormalisedValue (minParamID, (float) slider.getMinValue());
        setNewUnnormalisedValue (maxParamID, (float) slider.getMaxValue());
    }

    void sliderDragStarted (juce::Slider*) override
    {
        for (const auto& id : ids)
            if (auto* parameter = getParameter (id))
                parameter->beginChangeGesture();
    }

    void sliderDragEnded (juce::Slider*) override
    {
        for (const auto& id : ids)
            if (auto* parameter = getParameter (id))
                parameter->endChangeGesture();
    }

    const juce::String minParamID, maxParamID;
    juce::Slider& slider;
    bool ignoreCallbacks = false;
    juce::CriticalSection callbackLock;
};

TwoValueSliderAttachment::TwoValueSliderAttachment (juce::AudioProcessorValueTreeState& state,
                                                    const juce::String& minParamID, const juce::String& maxParamID,
                                                    juce::Slider& slider)
    : pimpl (std::make_unique<Pimpl> (state, minParamID, maxParamID, slider))
{
}

TwoValueSliderAttachment::~TwoValueSliderAttachment() = default;
