#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The properties of a ValueTree that other threads read and write as well (the host's state calls): they
// are kept here under a lock, and the tree, which has listeners and belongs to the message thread, follows
// there. Changes made to the tree itself on the message thread are taken over.
class OrvSharedTreeProperties : private juce::ValueTree::Listener, private juce::AsyncUpdater
{
public:
    OrvSharedTreeProperties() = default;
    ~OrvSharedTreeProperties() override;

    // Message thread, once: the tree to follow, with the properties it holds now.
    void attach (juce::ValueTree treeToFollow);

    juce::ValueTree getTree() const { return tree; }

    // Any thread but the audio thread.
    juce::var get (const juce::Identifier& name) const;
    bool contains (const juce::Identifier& name) const;
    void set (const juce::Identifier& name, const juce::var& value);

private:
    void valueTreePropertyChanged (juce::ValueTree& changed, const juce::Identifier& name) override;
    void handleAsyncUpdate() override;

    juce::CriticalSection lock;
    juce::NamedValueSet values;
    juce::ValueTree tree;

    JUCE_DECLARE_NON_COPYABLE (OrvSharedTreeProperties)
};
