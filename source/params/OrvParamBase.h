#pragma once

#include "params/OrvValueTreeHandler.h"

#include <utility>
#include <vector>

// The processor's parameter base: builds the parameter state and its "uistate" and "MidiBc" trees,
// keeps undo, and is the processor's multi-timer and parameter listener.
class OrvParamBase : public OrvValueTreeHandler,
                     public juce::MultiTimer,
                     public juce::AudioProcessorValueTreeState::Listener
{
public:
    OrvParamBase();
    ~OrvParamBase() override;

    juce::AudioProcessorValueTreeState* getValueTreeState() override;
    virtual void setMidiCh (int channel);
    void timerCallback (int timerId) override;

    // Registers the 1373 parameters on the parameter state handed over before and builds the trees.
    void makeMyParamState();

    void initializeAllParamValues();
    void undo();
    void redo();

    void mainTabIndexIsChanged (int tabIndex);
    void modTabIndexIsChanged (int tabIndex);
    void setScaleLockState (bool locked);
    void setBcAutoScrollState (bool on);
    void setMwToMslider (bool on);
    void setViewPortVisibleXFactor (int view, double fraction);
    void setOctLockState (bool locked);
    void setSwgLockState (bool locked);
    void setRndRange (int row, float range);

    juce::ValueTree getUiStateTree() const;

    struct UiStateDefault
    {
        juce::Identifier name;
        double defaultValue;
        bool storedAsInteger;
    };

    // The "uistate" attributes of the session XML, in the order written.
    const std::vector<UiStateDefault> uiStateDefaults;

private:
    void setUiStateProperty (const juce::Identifier& name, const juce::var& value);

    JUCE_DECLARE_NON_COPYABLE (OrvParamBase)
};
