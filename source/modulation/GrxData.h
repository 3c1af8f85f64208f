#pragma once

#include "params/OrvParamIdMap.h"

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>

// The multi-point envelope of one modulator slot: its three rate parameters, the drawn table of
// 1024 values that the slot's envelope engine plays, and the point tree that the envelope page
// fills and the session saves.
class GrxData
{
public:
    static constexpr int tableSize = 1024;

    // A page that shows the slot's drawing.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        // The slot's point tree and table were replaced by an edit made outside any page.
        virtual void drawingReplaced() = 0;
    };

    GrxData() = default;

    // slotIndex 0..3; builds the ids of slot number slotIndex + 1 and a new empty point tree
    // "grx" + that number.
    void createParamMap (int slotIndex);

    // Stores the value and raises changed when the id is one of this model's; false otherwise.
    // Never blocks.
    bool isContain (const juce::String& id, float value);

    const juce::StringArray& getParamIdList() const noexcept { return ids.getIds(); }

    // Message thread, from the envelope page: 1024 drawn values become the live table and the state
    // copy, limited to 0..1 and non-finite values as 0, and ready is raised; the caller gets the
    // previous table back. An array of any other size is refused and left as it is.
    void setEnvValList (juce::Array<float>& values);

    // Message thread: an undo or redo step whose page has gone stores its points tree and its 1024 values
    // (as setEnvValList takes them) and tells the listeners, so that a page opened since shows them.
    void replaceDrawing (juce::ValueTree points, juce::Array<float>& values);

    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

    // The table as the session stores it: JUCE's memory-block text of 1024 little-endian 32-bit
    // floats, non-finite values written as 0; empty while the slot has no table.
    juce::String getGradixTabelStateAsString() const;

    // Takes a table stored by getGradixTabelStateAsString, values limited to 0..1 and non-finite
    // values as 0, as both the live table and the state copy, and raises ready. The text must be
    // "4096." and exactly the characters that encode 4096 bytes (whitespace skipped); any other
    // text, the empty one included, changes nothing.
    void setGradixTableStateFromString (juce::String& text);

    std::atomic<float> freeRate { 0.5f };
    std::atomic<float> syncRate { 0.5f }; // the sync-rate choice 0..27 divided by 27
    std::atomic<bool> sync { false };
    std::atomic<bool> changed { false };

    // Raised when a new live table waits; the engine takes the lock only while it is raised.
    std::atomic<bool> ready { false };

    // Guards liveTable and stateCopy; the audio thread takes it only to copy a waiting table.
    juce::CriticalSection lock;
    juce::Array<float> liveTable;
    juce::Array<float> stateCopy;

    juce::ValueTree pointTree;

private:
    OrvParamIdMap ids;
    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GrxData)
};
