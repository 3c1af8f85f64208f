#include "params/OrvParamBase.h"

namespace
{
const juce::Identifier uiStateType { "uistate" };

std::vector<OrvParamBase::UiStateDefault> makeUiStateDefaults()
{
    std::vector<OrvParamBase::UiStateDefault> table {
        { "scalelock", 0.0, true },  { "bcpanel_autoscroll", 0.0, true }, { "maintab", 0.0, true },
        { "modtab", 0.0, true },     { "mainscrollpos", 0.0, false },     { "bcscrollpos", 0.0, false },
        { "mwtoslider", 0.0, true },
    };

    for (int row = 1; row <= 6; ++row)
        table.push_back ({ juce::Identifier ("rndrange" + juce::String (row)), 1.0, false });

    table.push_back ({ "midich", 0.0, true });
    table.push_back ({ "midichlock", 0.0, true });
    return table;
}

// A host, an automation lane or a typed text may hand a parameter a value that is no number. JUCE snaps every
// value written to a parameter through its range, and hands the written value itself on to the parameter's
// listeners, which the controls' attachments snap through the same range. So the range keeps a NaN out: it
// snaps to the value the parameter holds (`held`, filled once the parameter is registered), and neither the
// parameter nor any control ever takes it. Infinities clamp to the range's ends as any other value does.
juce::NormalisableRange<float> keepingHeldValueOnNaN (const juce::NormalisableRange<float>& plain,
                                                      std::atomic<float>* const& held)
{
    auto snap = [plain, &held] (float start, float end, float value)
    {
        if (std::isnan (value))
            value = held != nullptr ? held->load (std::memory_order_relaxed) : start;

        return juce::NormalisableRange<float> (start, end, plain.interval, plain.skew, plain.symmetricSkew)
            .snapToLegalValue (value);
    };

    juce::NormalisableRange<float> guarded (plain.start, plain.end, {}, {}, std::move (snap));
    guarded.interval = plain.interval;
    guarded.skew = plain.skew;
    guarded.symmetricSkew = plain.symmetricSkew;
    return guarded;
}
} // namespace

OrvParamBase::OrvParamBase()
    : uiStateDefaults (makeUiStateDefaults())
{
}

OrvParamBase::~OrvParamBase() = default;

juce::AudioProcessorValueTreeState* OrvParamBase::getValueTreeState() { return valueTreeState.get(); }

void OrvParamBase::setMidiCh (int) {}
void OrvParamBase::timerCallback (int) {}

void OrvParamBase::makeMyParamState()
{
    jassert (valueTreeState != nullptr);
    if (valueTreeState == nullptr)
        return;

    paramIds.clear();
    paramIds.ensureStorageAllocated (numParams);

    for (int i = 0; i < numParams; ++i)
    {
        const auto id = paramProfile.getParamID (i);
        const auto defaultValue = paramProfile.getDefVal (i);
        const auto automatable = ! paramProfile.nonAutomatableList.contains (i);

        auto attributes =
            juce::AudioProcessorValueTreeStateParameterAttributes().withDiscrete (false).withAutomatable (automatable);

        auto* param =
            valueTreeState->createAndAddParameter (std::make_unique<juce::AudioProcessorValueTreeState::Parameter> (
                juce::ParameterID { id, 1 }, paramProfile.getParamName (i),
                keepingHeldValueOnNaN (paramProfile.getValRange (i), rawValuesByIndex[(size_t) i]), defaultValue,
                attributes));
        valueTreeState->addParameterListener (id, this);
        paramIds.add (id);

        paramsByIndex[(size_t) i] = param;
        rawValuesByIndex[(size_t) i] = valueTreeState->getRawParameterValue (id);

        // Every model takes its table default now, whatever its own start value.
        parameterChanged (id, defaultValue);
    }

    valueTreeState->state = juce::ValueTree ("VUVEDO2");

    juce::ValueTree uiState (uiStateType);
    uiState.setProperty ("scalelock", 0, nullptr);
    uiState.setProperty ("bcpanel_autoscroll", 0, nullptr);
    uiState.setProperty ("maintab", 0, nullptr);
    uiState.setProperty ("modtab", 0, nullptr);
    uiState.setProperty ("midich", 0, nullptr);
    uiState.setProperty ("mainscrollpos", 0.0, nullptr);
    uiState.setProperty ("bcscrollpos", 0.0, nullptr);
    uiState.setProperty ("mwtoslider", 0.0, nullptr);
    uiState.setProperty ("octlock", 0, nullptr);
    uiState.setProperty ("swinglock", 0, nullptr);
    for (int row = 1; row <= 6; ++row)
        uiState.setProperty ("rndrange" + juce::String (row), 1.0, nullptr);

    valueTreeState->state.addChild (uiState, 0, nullptr);
    uiStateProperties.attach (uiState);

    midiBcTree = juce::ValueTree ("MidiBc");
    midiBcTree.setProperty ("midibc", 0, nullptr);
}

void OrvParamBase::initializeAllParamValues()
{
    const juce::ScopedLock sl (paramLock);

    for (int i = 0; i < numParams; ++i)
        setValueToValueTree (i, paramProfile.getDefVal (i));
}

// Parameter writes the state has not taken in yet belong to the step being undone, so they go in first:
// what an undo reverts then never depends on when the state's own flush last ran.
static void takeInPendingWrites (juce::AudioProcessorValueTreeState* state)
{
    if (state != nullptr)
        state->copyState();
}

void OrvParamBase::undo()
{
    takeInPendingWrites (getValueTreeState());
    runUndoStep (
        [this]
        {
            if (undoManager.canUndo())
                undoManager.undo();
        });
}

void OrvParamBase::redo()
{
    takeInPendingWrites (getValueTreeState());
    runUndoStep (
        [this]
        {
            if (undoManager.canRedo())
                undoManager.redo();
        });
}

void OrvParamBase::runUndoStep (const std::function<void()>& step) { step(); }

juce::ValueTree OrvParamBase::getUiStateTree() const { return uiStateProperties.getTree(); }

juce::var OrvParamBase::getUiStateProperty (const juce::Identifier& name) const { return uiStateProperties.get (name); }

bool OrvParamBase::hasUiStateProperty (const juce::Identifier& name) const { return uiStateProperties.contains (name); }

void OrvParamBase::setUiStateProperty (const juce::Identifier& name, const juce::var& value)
{
    uiStateProperties.set (name, value);
}

void OrvParamBase::mainTabIndexIsChanged (int tabIndex) { setUiStateProperty ("maintab", tabIndex); }
void OrvParamBase::modTabIndexIsChanged (int tabIndex) { setUiStateProperty ("modtab", tabIndex); }
void OrvParamBase::setScaleLockState (bool locked) { setUiStateProperty ("scalelock", locked ? 1.0 : 0.0); }
void OrvParamBase::setBcAutoScrollState (bool on) { setUiStateProperty ("bcpanel_autoscroll", on ? 1.0 : 0.0); }
void OrvParamBase::setMwToMslider (bool on) { setUiStateProperty ("mwtoslider", on ? 1.0 : 0.0); }
void OrvParamBase::setOctLockState (bool locked) { setUiStateProperty ("octlock", locked ? 1 : 0); }
void OrvParamBase::setSwgLockState (bool locked) { setUiStateProperty ("swinglock", locked ? 1 : 0); }

void OrvParamBase::setViewPortVisibleXFactor (int view, double fraction)
{
    if (view == 0)
        setUiStateProperty ("mainscrollpos", fraction);
    else if (view == 1)
        setUiStateProperty ("bcscrollpos", fraction);
}

void OrvParamBase::setRndRange (int row, float range)
{
    if (juce::isPositiveAndBelow (row, 6))
        setUiStateProperty ("rndrange" + juce::String (row + 1), (double) range);
}
