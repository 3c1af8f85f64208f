#include "editor/TooltipComponent.h"

TooltipComponent::TooltipComponent (const TooltipProvider* tipProvider)
    : juce::Label ("tooltip", {})
    , provider (tipProvider)
{
    // Touch screens have nothing to hover with, so there is nothing to poll for.
    if (juce::Desktop::getInstance().getMainMouseSource().canHover())
        startTimer (pollIntervalMs);
}

TooltipComponent::~TooltipComponent() = default;

juce::String TooltipComponent::getTipFor (juce::Component* component) const
{
    if (provider != nullptr)
    {
        const auto tip = provider->getTipFor (component);

        if (tip.isNotEmpty())
            return tip;
    }

    if (auto* client = dynamic_cast<juce::TooltipClient*> (component))
        if (! component->isCurrentlyBlockedByAnotherModalComponent())
            return client->getTooltip();

    return {};
}

void TooltipComponent::timerCallback()
{
    const auto mouse = juce::Desktop::getInstance().getMainMouseSource();
    auto* under = mouse.isMouse() ? mouse.getComponentUnderMouse() : nullptr;
    const auto tip = getTipFor (under);

    if (tip != getText())
        setText (tip, juce::dontSendNotification);
}
