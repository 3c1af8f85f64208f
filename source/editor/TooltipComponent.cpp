/*
 * Polls the main mouse source on a timer and shows the tip that getTipFor picks for the control
 * under it. Polls in which neither the tip nor the position changed are counted, and enough of
 * them switch the timer to the resting period. wake, which the MouseWatcher calls, brings back the
 * quick period. While pollOnDisplayRefresh keeps being called, the resting polls run from those
 * calls and the timer stops.
 */
#include "editor/TooltipComponent.h"

TooltipComponent::TooltipComponent (const TooltipProvider* tipProvider)
    : juce::Label ("tooltip", {})
    , provider (tipProvider)
{
    poll (pollIntervalMs);
}

TooltipComponent::~TooltipComponent()
{
    // SafePointer turns null if the area was deleted first, so the listener is removed only from a
    // live component.
    if (auto* area = followedArea.getComponent())
        area->removeMouseListener (&watcher);
}

juce::String TooltipComponent::getTipFor (juce::Component* component) const
{
    if (provider != nullptr)
    {
        const auto tip = provider->getTipFor (component);

        if (tip.isNotEmpty())
            return tip;
    }

    // A null component ends here too, because dynamic_cast of null gives null, so the result is
    // empty.
    if (auto* client = dynamic_cast<juce::TooltipClient*> (component))
        if (! component->isCurrentlyBlockedByAnotherModalComponent())
            return client->getTooltip();

    return {};
}

void TooltipComponent::followMouseIn (juce::Component& area)
{
    if (auto* previous = followedArea.getComponent())
        previous->removeMouseListener (&watcher);

    followedArea = &area;
    area.addMouseListener (&watcher, true);
}

void TooltipComponent::timerCallback()
{
    const auto mouse = juce::Desktop::getInstance().getMainMouseSource();
    auto* under = mouse.isMouse() ? mouse.getComponentUnderMouse() : nullptr;
    const auto tip = getTipFor (under);
    const auto position = mouse.getScreenPosition();
    const auto changed = tip != getText() || position != lastMousePosition;
    lastMousePosition = position;

    if (tip != getText())
        setText (tip, juce::dontSendNotification);

    // For example, eight unchanged polls at 123 ms, about a second, switch the timer to the 1000
    // ms period.
    stillPolls = changed ? 0 : stillPolls + 1;
    poll (stillPolls >= stillPollsBeforeResting ? restingIntervalMs : pollIntervalMs);
}

void TooltipComponent::wake()
{
    stillPolls = 0;
    poll (pollIntervalMs);
}

void TooltipComponent::poll (int intervalMs)
{
    // Touch screens have nothing to hover with, so there is nothing to poll for.
    if (! juce::Desktop::getInstance().getMainMouseSource().canHover())
        return;

    restsOnRefresh = refreshCalls && intervalMs == restingIntervalMs;

    if (restsOnRefresh)
    {
        lastRestingPollMs = juce::Time::getMillisecondCounter();
        stopTimer();
    }
    else if (getTimerInterval() != intervalMs)
    {
        startTimer (intervalMs);
    }
}

void TooltipComponent::pollOnDisplayRefresh()
{
    // std::exchange marks refresh calls as arriving; on the first one, a timer already at the
    // resting period hands the resting poll over to the refresh.
    if (! std::exchange (refreshCalls, true) && getTimerInterval() == restingIntervalMs)
        poll (restingIntervalMs);
    else if (restsOnRefresh && juce::Time::getMillisecondCounter() - lastRestingPollMs >= (juce::uint32) restingIntervalMs)
        timerCallback();
}

void TooltipComponent::displayRefreshStopped()
{
    refreshCalls = false;

    if (std::exchange (restsOnRefresh, false))
        poll (restingIntervalMs);
}
