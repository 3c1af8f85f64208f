#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

// The product's own session inside a hosted VST3's state, where the wrapper keeps it in base64 under
// "IComponent": read, changed and loaded back, as a host restores a saved project.
namespace HostedSession
{
inline bool edit (juce::AudioPluginInstance& instance, const std::function<void (juce::XmlElement&)>& change)
{
    juce::MemoryBlock hostState;
    instance.getStateInformation (hostState);
    const auto head = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    auto* component = head != nullptr ? head->getChildByName ("IComponent") : nullptr;
    juce::MemoryBlock session;

    if (component == nullptr || ! session.fromBase64Encoding (component->getAllSubText()))
        return false;

    const auto xml = juce::AudioProcessor::getXmlFromBinary (session.getData(), (int) session.getSize());

    if (xml == nullptr)
        return false;

    change (*xml);
    session.reset();
    juce::AudioProcessor::copyXmlToBinary (*xml, session);
    component->deleteAllTextElements();
    component->addTextElement (session.toBase64Encoding());
    hostState.reset();
    juce::AudioProcessor::copyXmlToBinary (*head, hostState);
    instance.setStateInformation (hostState.getData(), (int) hostState.getSize());
    return true;
}
} // namespace HostedSession
