#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Gives the tip to show for a component; the status bar works without one.
class TooltipProvider
{
public:
    virtual ~TooltipProvider() = default;
    virtual juce::String getTipFor (juce::Component* component) const = 0;
};

// The status bar's tooltip line: the tip of the control under the mouse, updated a few times a second.
// While the mouse rests and the tip stays the same it looks only once a second; any mouse event in the
// followed area makes it quick again.
class TooltipComponent : public juce::Label, private juce::Timer
{
public:
    static constexpr int pollIntervalMs = 123;
    static constexpr int restingIntervalMs = 1000;
    static constexpr int stillPollsBeforeResting = 8;

    explicit TooltipComponent (const TooltipProvider* provider);
    ~TooltipComponent() override;

    // The provider's tip, else the component's own tooltip unless a modal window blocks it, else nothing.
    virtual juce::String getTipFor (juce::Component* component) const;

    // Mouse events in the area and in everything inside it wake the quick poll.
    void followMouseIn (juce::Component& area);

    void timerCallback() override;
    int getPollIntervalMs() const noexcept { return getTimerInterval(); }

    // A window's refresh wakes the app anyway: while one calls this, the resting poll rides on it and the
    // timer only runs the quick polls.
    void pollOnDisplayRefresh();
    void displayRefreshStopped();
    bool restsOnDisplayRefresh() const noexcept { return restsOnRefresh; }

private:
    struct MouseWatcher : juce::MouseListener
    {
        explicit MouseWatcher (TooltipComponent& line)
            : owner (line)
        {
        }
        void mouseEnter (const juce::MouseEvent&) override { owner.wake(); }
        void mouseExit (const juce::MouseEvent&) override { owner.wake(); }
        void mouseMove (const juce::MouseEvent&) override { owner.wake(); }
        void mouseDown (const juce::MouseEvent&) override { owner.wake(); }
        void mouseDrag (const juce::MouseEvent&) override { owner.wake(); }
        void mouseUp (const juce::MouseEvent&) override { owner.wake(); }
        TooltipComponent& owner;
    };

    void wake();
    void poll (int intervalMs);

    const TooltipProvider* provider;
    MouseWatcher watcher { *this };
    juce::Component::SafePointer<juce::Component> followedArea;
    juce::Point<float> lastMousePosition;
    int stillPolls = 0;
    bool refreshCalls = false;
    bool restsOnRefresh = false;
    juce::uint32 lastRestingPollMs = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TooltipComponent)
};
