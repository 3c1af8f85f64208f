/*
 * A component put on the desktop with a window of its own, so repaint requests from anything
 * inside it end up in the public areas list and nothing is drawn. addToDesktop calls
 * createNewPeer, so the constructor builds a Peer that holds a reference back to this recorder.
 * That Peer appends every repaint area to areas and keeps only its bounds; every other window call
 * gets a fixed answer or does nothing. A test clears and reads areas itself.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// A top-level component whose window only records the areas the components inside ask to have repainted,
// so that a test can tell a repaint of two labels from a repaint of the whole grid.
class RepaintRecorder : public juce::Component
{
public:
    RepaintRecorder (int width, int height)
    {
        // The size is set before the peer exists, so the peer's first setBounds already carries
        // it.
        setSize (width, height);
        addToDesktop (0);
        setVisible (true);
    }

    // Removing from the desktop deletes the Peer, which holds a reference to this recorder, while
    // the recorder is still alive.
    ~RepaintRecorder() override { removeFromDesktop(); }

    // Areas as passed to the peer's repaint, in call order; nothing here clears them, so a test
    // clears them before the repaint it wants to check.
    std::vector<juce::Rectangle<int>> areas;

    juce::ComponentPeer* createNewPeer (int windowStyle, void*) override { return new Peer (*this, windowStyle); }

private:
    class Peer : public juce::ComponentPeer
    {
    public:
        Peer (RepaintRecorder& owner, int windowStyle)
            : juce::ComponentPeer (owner, windowStyle)
            , recorder (owner)
        {
        }

        // Nothing is ever painted or merged, so each request stays a separate entry.
        void repaint (const juce::Rectangle<int>& area) override { recorder.areas.push_back (area); }
        void* getNativeHandle() const override { return nullptr; }
        void setVisible (bool) override {}
        void setTitle (const juce::String&) override {}
        // The stored bounds feed getBounds, contains and both point conversions, so they agree
        // with whatever JUCE last set.
        void setBounds (const juce::Rectangle<int>& newBounds, bool) override { bounds = newBounds; }
        juce::Rectangle<int> getBounds() const override { return bounds; }
        using juce::ComponentPeer::globalToLocal;
        using juce::ComponentPeer::localToGlobal;
        // Conversions shift by the window's top-left: with bounds at (100, 50), local (3, 4)
        // becomes global (103, 54), and back.
        juce::Point<float> localToGlobal (juce::Point<float> p) override { return p + bounds.getPosition().toFloat(); }
        juce::Point<float> globalToLocal (juce::Point<float> p) override { return p - bounds.getPosition().toFloat(); }
        void setMinimised (bool) override {}
        bool isMinimised() const override { return false; }
        void setFullScreen (bool) override {}
        bool isFullScreen() const override { return false; }
        void setIcon (const juce::Image&) override {}
        // The point is in window coordinates, so it is tested against the window's size at the
        // origin.
        bool contains (juce::Point<int> p, bool) const override { return bounds.withZeroOrigin().contains (p); }
        juce::ComponentPeer::OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
        juce::BorderSize<int> getFrameSize() const override { return {}; }
        bool setAlwaysOnTop (bool) override { return false; }
        void toFront (bool) override {}
        void toBehind (juce::ComponentPeer*) override {}
        bool isFocused() const override { return false; }
        void grabFocus() override {}
        // Repaints are recorded at once and never queued, so there is nothing to flush.
        void performAnyPendingRepaintsNow() override {}
        void setAlpha (float) override {}
        juce::StringArray getAvailableRenderingEngines() override { return { "Software Renderer" }; }
        void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}

    private:
        // Safe to hold because the recorder's destructor removes this peer before the recorder
        // itself goes.
        RepaintRecorder& recorder;
        juce::Rectangle<int> bounds;
    };
};
