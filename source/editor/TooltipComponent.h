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
class TooltipComponent : public juce::Label, private juce::Timer
{
public:
    static constexpr int pollIntervalMs = 123;

    explicit TooltipComponent (const TooltipProvider* provider);
    ~TooltipComponent() override;

    // The provider's tip, else the component's own tooltip unless a modal window blocks it, else nothing.
    virtual juce::String getTipFor (juce::Component* component) const;

    void timerCallback() override;

private:
    const TooltipProvider* provider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TooltipComponent)
};
