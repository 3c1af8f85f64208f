#include "params/OrvRecentAnnouncements.h"

#include <utility>

OrvRecentAnnouncements::OrvRecentAnnouncements (
    const std::array<juce::RangedAudioParameter*, ParamLayout::numParams>& parameters,
    std::function<void()> onHandedBack)
    : params (parameters)
    , handedBack (std::move (onHandedBack))
{
}

void OrvRecentAnnouncements::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue)
{
    if (! juce::isPositiveAndBelow (index, (int) params.size()) || ! juce::MessageManager::existsAndIsCurrentThread())
        return;

    announcedValue[(size_t) index].store (newValue, std::memory_order_relaxed);
    // Zero stands for never: an announcement in the counter's first millisecond counts from the next.
    announcedAtMs[(size_t) index].store (juce::jmax (juce::Time::getMillisecondCounter(), juce::uint32 { 1 }),
                                         std::memory_order_relaxed);
}

void OrvRecentAnnouncements::restored()
{
    const auto now = juce::Time::getMillisecondCounter();
    // Off the message thread (on Linux, a VST3 host's own thread while none of the editors is open) the host may
    // hold announcements still to hand back; on it, they reached the host on its own thread, and none comes back.
    const auto guarded = ! juce::MessageManager::existsAndIsCurrentThread();

    for (size_t i = 0; i < params.size(); ++i)
    {
        const auto at = announcedAtMs[i].exchange (0, std::memory_order_relaxed);
        const auto announced = announcedValue[i].load (std::memory_order_relaxed);
        const auto value = params[i] != nullptr ? params[i]->getValue() : announced;

        restoredValue[i] = value;
        oldValue[i] = announced;
        refused[i] = false;
        waiting[i] = guarded && at != 0 && now - at <= guardMs && announced != value;
    }

    restoringThread = juce::Thread::getCurrentThreadId();
    restoredAtMs = now;
    announcementDue = guarded;
}

bool OrvRecentAnnouncements::refuseHandBack (int index)
{
    if (! juce::isPositiveAndBelow (index, (int) params.size()))
        return false;

    const auto i = (size_t) index;

    if (! waiting[i].load() || juce::Thread::getCurrentThreadId() != restoringThread.load()
        || params[i]->getValue() != oldValue[i].load()
        || juce::Time::getMillisecondCounter() - restoredAtMs.load() > guardMs)
        return false;

    // Put back at once, so that nothing reads the old value meanwhile; announceRestored() tells the host.
    refused[i] = true;
    params[i]->setValue (restoredValue[i]);
    handedBack();
    return true;
}

void OrvRecentAnnouncements::announceRestored()
{
    const auto first = announcementDue.exchange (false);

    for (size_t i = 0; i < params.size(); ++i)
    {
        if (! waiting[i].load())
            continue;

        auto* param = params[i];
        const auto value = param->getValue();
        const auto wasRefused = refused[i].exchange (false);

        if (value != restoredValue[i].load() && value != oldValue[i].load())
            waiting[i] = false;
        else if (wasRefused || (first && value == restoredValue[i].load()))
            param->setValueNotifyingHost (restoredValue[i]);
    }
}
