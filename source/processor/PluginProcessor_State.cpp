#include "processor/PluginProcessor.h"

#include "processor/OrvStateElement.h"
#include "processor/OrvStateXml.h"
#include "processor/PluginVersion.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <unordered_map>

namespace
{
const juce::Identifier midiChName { "midich" };
const juce::Identifier midiChLockName { "midichlock" };
const juce::Identifier scaleLockName { "scalelock" };
const juce::Identifier octLockName { "octlock" };
const juce::Identifier swingLockName { "swinglock" };

using namespace ParamLayout;

// A number only when the whole text is one finite number; anything else counts as missing.
std::optional<double> parseNumber (const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();

    if (p.isEmpty())
        return {};

    const auto start = p;
    const auto value = juce::CharacterFunctions::readDoubleValue (p);

    if (p == start || ! p.findEndOfWhitespace().isEmpty() || ! std::isfinite (value))
        return {};

    return value;
}

std::optional<double> readNumber (const OrvStateElement& element, const juce::Identifier& name)
{
    const auto* text = element.findAttribute (name);
    return text != nullptr ? parseNumber (*text) : std::nullopt;
}

// As XmlElement::getBoolAttribute reads a switch.
bool readSwitch (const OrvStateElement& element, const juce::Identifier& name)
{
    const auto* text = element.findAttribute (name);

    if (text == nullptr)
        return false;

    const auto first = *text->getCharPointer().findEndOfWhitespace();
    return first == '1' || first == 't' || first == 'y' || first == 'T' || first == 'Y';
}

juce::String readText (const OrvStateElement& element, const juce::Identifier& name)
{
    const auto* text = element.findAttribute (name);
    return text != nullptr ? *text : juce::String();
}

// Numbers in the text JUCE gives them; a session repeats few values, so each is worked out once.
class NumberTexts
{
public:
    const juce::String& of (double value)
    {
        juce::uint64 bits;
        std::memcpy (&bits, &value, sizeof (bits));
        auto [entry, isNew] = texts.try_emplace (bits);

        if (isNew)
            entry->second = juce::var (value).toString();

        return entry->second;
    }

private:
    std::unordered_map<juce::uint64, juce::String> texts;
};

// The element ValueTree::createXml makes, with the numbers' text taken from the cache.
std::optional<OrvStateElement> toElement (const juce::ValueTree& tree, NumberTexts& numbers)
{
    if (! tree.isValid())
        return {};

    OrvStateElement element (tree.getType());

    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto name = tree.getPropertyName (i);
        const auto& value = tree.getProperty (name);

        if (const auto* data = value.getBinaryData())
            element.setAttribute ("base64:" + name.toString(), data->toBase64Encoding());
        else
            element.setAttribute (name, value.isDouble() ? numbers.of ((double) value) : value.toString());
    }

    for (const auto& child : tree)
        if (auto childElement = toElement (child, numbers))
            element.addChild (std::move (*childElement));

    return element;
}

int toInt (double value)
{
    return (int) juce::jlimit ((double) std::numeric_limits<int>::min(), (double) std::numeric_limits<int>::max(),
                               value);
}

bool isLockOn (const OrvParamBase& params, const juce::Identifier& name)
{
    return params.hasUiStateProperty (name) && (double) params.getUiStateProperty (name) > 0.0;
}

// A block's snapshot choice, and the chainer's, come before the values that the snapshot holds,
// so that those values land in the snapshot the state names and not in the one shown before.
const std::vector<int>& parameterLoadOrder()
{
    static const std::vector<int> order = []
    {
        std::vector<int> indexes;
        indexes.reserve ((size_t) OrvValueTreeHandler::numParams);

        for (int block = 0; block < numBlocks; ++block)
        {
            const auto snapIndex = OrvParamBase::blkSnapParamIndexes[(size_t) block];
            indexes.push_back (snapIndex);

            for (int index = paramsPerBlock * block; index < paramsPerBlock * (block + 1); ++index)
                if (index != snapIndex)
                    indexes.push_back (index);
        }

        for (int index = paramsPerBlock * numBlocks; index < OrvValueTreeHandler::numParams; ++index)
        {
            if (index == firstChainerStepBlock)
                indexes.push_back (chainerSnap);

            if (index != chainerSnap)
                indexes.push_back (index);
        }

        return indexes;
    }();

    return order;
}

// The parameter ids, the names a session holds most, made identifiers once for all instances.
// The table only spares look-ups: a name it lacks is read all the same.
const OrvStateXml::NameTable& knownNames (const std::vector<juce::Identifier>& paramIdentifiers)
{
    static const OrvStateXml::NameTable table (paramIdentifiers);
    return table;
}
}

void Vuvedo2AudioProcessor::getStateInformation (juce::MemoryBlock& destData) { saveState().writeBinary (destData); }

void Vuvedo2AudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (const auto state = OrvStateXml::elementFromBinary (data, sizeInBytes, &knownNames (paramIdentifiers)))
        loadState (&*state, true);

    startTimer (firstStateLoadTimer, 200);

    // Only once the restore has returned: a VST3 wrapper passes on no announcement while it runs.
    requestTimer (restoredValuesTimer);
}

void Vuvedo2AudioProcessor::getStateAsText (juce::String& destText) { destText = saveState().toText(); }

bool Vuvedo2AudioProcessor::setStateFromText (const juce::String& text)
{
    const auto state = OrvStateXml::elementFromText (text, &knownNames (paramIdentifiers));
    return state && state->getTagName().toString() == stateRootTag && loadState (&*state, false);
}

juce::XmlElement Vuvedo2AudioProcessor::getXmlStateForSaveingPreset() { return std::move (*saveState().toXml()); }

OrvStateElement Vuvedo2AudioProcessor::saveState()
{
    // Hosts save on threads of their own: never in the middle of a load or a snapshot load.
    const juce::ScopedLock saving (stateLoadLock);
    OrvStateElement state (stateRootTag);
    NumberTexts numbers;

    state.setAttribute ("pluginVersion", numbers.of ((double) juce::String (PluginVersion::text).getFloatValue()));
    state.setAttribute ("presetName", presetNameValue.toString());
    // Kept for older readers, empty: the path is never read and would hand the user's folders on.
    state.setAttribute ("lastPresetFolder", juce::String());

    if (valueTreeState != nullptr)
    {
        for (const auto& row : uiStateDefaults)
        {
            const auto text = getUiStateProperty (row.name).toString();

            if (row.storedAsInteger)
                state.setAttribute (row.name, juce::String (text.getIntValue()));
            else
                state.setAttribute (row.name, numbers.of ((double) text.getFloatValue()));
        }

        for (const auto& lock : { octLockName, swingLockName })
            if (hasUiStateProperty (lock))
                state.setAttribute (lock, juce::String (getUiStateProperty (lock).toString().getIntValue()));
    }

    for (int index = 0; index < paramIds.size(); ++index)
    {
        auto value = 0.0f;
        getValueFromValueTree (value, index);
        state.setAttribute (paramIdentifiers[(size_t) index], numbers.of ((double) value));
    }

    for (auto& block : blkData)
        if (auto element = toElement (block.getStateValueTree(), numbers))
            state.addChild (std::move (*element));

    if (auto element = toElement (bcData.getStateValueTree(), numbers))
        state.addChild (std::move (*element));

    {
        const juce::ScopedLock sl (midiBcLock);
        if (auto element = toElement (midiBcTree, numbers))
            state.addChild (std::move (*element));
    }

    for (auto& grx : grxData)
    {
        juce::ValueTree points;

        {
            const juce::ScopedLock sl (grx.lock);
            points = grx.pointTree;
        }

        if (auto element = toElement (points, numbers))
            state.addChild (std::move (*element));
    }

    for (int slot = 0; slot < (int) grxData.size(); ++slot)
        state.setAttribute ("grxtblstr" + juce::String (slot + 1),
                            grxData[(size_t) slot].getGradixTabelStateAsString());

    state.setAttribute ("midithru", midiThru ? "1" : "0");
    return state;
}

bool Vuvedo2AudioProcessor::loadStateFromXML (const juce::XmlElement* state)
{
    if (state == nullptr || ! OrvStateXml::isWithinLimits (*state))
        return loadState (nullptr, false);

    const auto element = OrvStateElement::fromXml (*state);
    return loadState (&element, false);
}

bool Vuvedo2AudioProcessor::loadStateFromElement (const OrvStateElement& state) { return loadState (&state, false); }

bool Vuvedo2AudioProcessor::loadState (const OrvStateElement* state, bool restoredByHost)
{
    const juce::ScopedLock loading (stateLoadLock);
    const auto accepted = state != nullptr && state->getTagName().toString() == stateRootTag;

    if (accepted)
    {
        stateLoading = true;

        presetNameValue = readText (*state, "presetName").substring (0, OrvStateXml::maxPresetNameLength);
        midiThru = readSwitch (*state, "midithru");

        const auto firstLoad = valueTreeState != nullptr && firstStateLoad;
        const auto locks = loadUiState (*state, firstLoad, restoredByHost);
        const auto scaleLocked = ! firstLoad && locks.scale;
        const auto octLocked = ! firstLoad && locks.octave;
        const auto swingLocked = ! firstLoad && locks.swing;

        const auto storedParams = readParameters (*state);

        for (const auto index : parameterLoadOrder())
        {
            if ((scaleLocked && index >= firstScale && index <= lastScale) || (octLocked && index == globalOctave)
                || (swingLocked && index == globalSwing))
                continue;

            const auto range = paramProfile.getValRange (index);
            const auto& stored = storedParams[(size_t) index];
            setValueToValueTree (index,
                                 stored ? (float) juce::jlimit ((double) range.start, (double) range.end, *stored)
                                        : paramProfile.getDefVal (index));
        }

        for (int block = 0; block < numBlocks; ++block)
            if (const auto* child = state->getChildByName ("seqblk" + juce::String (block + 1)))
                blkData[(size_t) block].setValueTree (child->toValueTree());

        if (const auto* child = state->getChildByName ("bc"))
            bcData.setValueTree (child->toValueTree());

        // The editor holds this tree: the switch is copied into it, the tree stays.
        if (const auto* child = state->getChildByName ("MidiBc"))
        {
            const juce::ScopedLock sl (midiBcLock);
            const auto on = toInt (readNumber (*child, "midibc").value_or (0.0)) > 0;
            midiBcTree.setProperty ("midibc", on ? 1 : 0, nullptr);
            midiTrigData.midiBcOn = on;
        }

        for (int slot = 0; slot < (int) grxData.size(); ++slot)
        {
            auto& grx = grxData[(size_t) slot];

            if (const auto* child = state->getChildByName ("grx" + juce::String (slot + 1)))
            {
                auto points = child->toValueTree();
                const juce::ScopedLock sl (grx.lock);
                std::swap (grx.pointTree, points);
            }

            auto table = readText (*state, "grxtblstr" + juce::String (slot + 1));
            grx.setGradixTableStateFromString (table);
        }

        reloadCurrentSnapshots();

        // Reports of values set before the load would write them over the loaded ones.
        wholeValueReports.forgetPending();

        if (restoredByHost)
            recentAnnouncements.restored();

        if (juce::MessageManager::existsAndIsCurrentThread())
            forgetUndoHistory();
        else
            undoHistoryStale = true;

        ++stateLoadCount;
    }

    firstStateLoad = false;
    stateLoading = false;
    return accepted;
}

std::vector<std::optional<double>> Vuvedo2AudioProcessor::readParameters (const OrvStateElement& state) const
{
    // One pass over the attributes: looking each id up walks the whole list every time.
    std::vector<std::optional<double>> stored ((size_t) numParams);
    std::vector<bool> seen ((size_t) numParams);

    // A saved session holds the ids in table order: the id after the last one found is tried first.
    auto next = 0;

    for (const auto& [name, value] : state.getAttributes())
    {
        const auto found = next < numParams && paramIdentifiers[(size_t) next] == name
            ? next
            : paramIndexById.indexOf (name.toString());

        if (found < 0)
            continue;

        next = found + 1;

        // The first of two attributes of one name counts, as a look-up by name finds it.
        const auto index = (size_t) found;

        if (! seen[index])
        {
            seen[index] = true;
            stored[index] = parseNumber (value);
        }
    }

    return stored;
}

Vuvedo2AudioProcessor::StateLocks Vuvedo2AudioProcessor::loadUiState (const OrvStateElement& state, bool firstLoad,
                                                                      bool restoredByHost)
{
    if (firstLoad)
    {
        for (const auto& row : uiStateDefaults)
        {
            if (row.name == midiChName || row.name == midiChLockName)
                continue;

            const auto value = readNumber (state, row.name).value_or (row.defaultValue);

            // The real rows are scroll positions and random ranges, fractions of 0..1 alike.
            if (row.storedAsInteger)
                setUiStateProperty (row.name, toInt (value));
            else
                setUiStateProperty (row.name, juce::jlimit (0.0, 1.0, value));
        }

        for (const auto& lock : { octLockName, swingLockName })
            setUiStateProperty (lock, toInt (readNumber (state, lock).value_or (0.0)));
    }

    // The output channel belongs to the session: a host restore keeps it also after start-up.
    if (firstLoad || restoredByHost)
    {
        const auto midiCh = toInt (juce::jlimit (-1.0, 16.0, readNumber (state, midiChName).value_or (0.0)));
        setMidiCh (juce::jlimit (1, 16, midiCh + 1));
    }

    return { isLockOn (*this, scaleLockName), isLockOn (*this, octLockName), isLockOn (*this, swingLockName) };
}

void Vuvedo2AudioProcessor::closeFirstStateLoadWindow()
{
    firstStateLoad = false;

    if (undoHistoryStale.exchange (false))
        forgetUndoHistory();
}
