/*
 * Marks each stepped parameter in an atomic bitset when the value announced for it differs from
 * the step it holds. Later, on the message thread, the held values are announced back to the host.
 */
#include "params/OrvWholeValueReports.h"

OrvWholeValueReports::OrvWholeValueReports (
    const std::array<juce::RangedAudioParameter*, ParamLayout::numParams>& parameters)
    : params (parameters)
{
}

void OrvWholeValueReports::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue)
{
    if (! juce::isPositiveAndBelow (index, (int) params.size()))
        return;

    auto* param = params[(size_t) index];

    // Only stepped parameters, those with an interval above zero, are marked. A parameter is
    // marked only when the value sent differs from the snapped value it holds.
    if (param == nullptr || param->getNormalisableRange().interval <= 0.0f || param->getValue() == newValue)
        return;

    // Example: index 70 sets bit 6 of word 1.
    pending[(size_t) index / 64].fetch_or (juce::uint64 { 1 } << (index % 64));
    anyPending = true;
}

bool OrvWholeValueReports::reportPending()
{
    // The flag is cleared before the sweep, so a mark made during the sweep raises it again for
    // the next call.
    if (! anyPending.exchange (false))
        return false;

    for (size_t word = 0; word < pending.size(); ++word)
    {
        const auto bits = pending[word].exchange (0);

        for (size_t bit = 0; bit < 64; ++bit)
            if ((bits & (juce::uint64 { 1 } << bit)) != 0)
                if (auto* param = params[word * 64 + bit])
                    param->setValueNotifyingHost (param->getValue());
    }

    return true;
}

void OrvWholeValueReports::forgetPending() noexcept
{
    anyPending = false;

    for (auto& word : pending)
        word = 0;
}
