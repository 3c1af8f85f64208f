/*
 * Mirrors a ValueTree's properties in a NamedValueSet guarded by a lock, so any thread may read
 * and write them, while the tree itself is written only on the message thread. set() updates the
 * copy first, then writes the tree directly or leaves it to an async update that copies everything
 * across. The tree listener carries changes made to the tree elsewhere back into the copy,
 * removals included.
 */
#include "params/OrvSharedTreeProperties.h"

OrvSharedTreeProperties::~OrvSharedTreeProperties() { tree.removeListener (this); }

void OrvSharedTreeProperties::attach (juce::ValueTree treeToFollow)
{
    // Stops listening to the previous tree before switching, so its changes no longer reach the
    // copy.
    tree.removeListener (this);
    tree = treeToFollow;

    {
        const juce::ScopedLock sl (lock);
        values.clear();

        for (int i = 0; i < tree.getNumProperties(); ++i)
            values.set (tree.getPropertyName (i), tree.getProperty (tree.getPropertyName (i)));
    }

    tree.addListener (this);
}

juce::var OrvSharedTreeProperties::get (const juce::Identifier& name) const
{
    const juce::ScopedLock sl (lock);
    return values[name];
}

bool OrvSharedTreeProperties::contains (const juce::Identifier& name) const
{
    const juce::ScopedLock sl (lock);
    return values.contains (name);
}

void OrvSharedTreeProperties::set (const juce::Identifier& name, const juce::var& value)
{
    {
        const juce::ScopedLock sl (lock);
        values.set (name, value);
    }

    if (juce::MessageManager::existsAndIsCurrentThread())
        tree.setProperty (name, value, nullptr);
    else
        triggerAsyncUpdate();
}

void OrvSharedTreeProperties::valueTreePropertyChanged (juce::ValueTree& changed, const juce::Identifier& name)
{
    // Listeners also hear property changes of child trees; only the followed tree's own properties
    // belong in the copy.
    if (changed != tree)
        return;

    const juce::ScopedLock sl (lock);

    if (tree.hasProperty (name))
        values.set (name, tree[name]);
    else
        values.remove (name);
}

void OrvSharedTreeProperties::handleAsyncUpdate()
{
    juce::NamedValueSet current;

    {
        const juce::ScopedLock sl (lock);
        // The copy is taken under the lock and written out without it, so the tree's listeners run
        // with the lock released.
        current = values;
    }

    // Every stored property is set, and a value equal to the tree's own causes no change; a
    // property removed only from the copy stays in the tree.
    for (const auto& property : current)
        tree.setProperty (property.name, property.value, nullptr);
}
