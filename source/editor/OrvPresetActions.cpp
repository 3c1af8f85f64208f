/*
 * Connects preset archive reading and writing to the processor. Loading takes the state through
 * OrvPresetFile::readState; saving builds an archive from the processor's state and swaps it in
 * whole. The folder helpers pick the files that the editor's Save and Save As start from.
 */
#include "editor/OrvPresetActions.h"

#include "editor/OrvPresetFile.h"
#include "editor/OrvPresetMenuModel.h"
#include "processor/PluginProcessor.h"

namespace OrvPresetActions
{
bool loadPresetFile (Vuvedo2AudioProcessor& processor, const juce::File& archive)
{
    const auto state = OrvPresetFile::readState (archive, processor.getStateRootTag());

    if (! state || ! processor.loadStateFromElement (*state))
        return false;

    processor.setCurrentPresetPath (archive.getFullPathName());
    return true;
}

bool savePresetTo (Vuvedo2AudioProcessor& processor, const juce::File& archive)
{
    const auto name = OrvPresetFile::presetNameFor (archive);
    auto state = processor.getXmlStateForSaveingPreset();
    // The name goes into the state before the archive is built, so the saved name matches the file
    // name.
    state.setAttribute ("presetName", name);

    const auto data =
        OrvPresetFile::makeArchive (state, OrvPresetFile::entryNameFor (archive), juce::Time::getCurrentTime());

    if (! OrvPresetFile::replaceFileWith (archive, data))
        return false;

    processor.getPresetNameValue().setValue (name);
    processor.setCurrentPresetPath (archive.getFullPathName());
    return true;
}

juce::File saveTarget (const Vuvedo2AudioProcessor& processor)
{
    if (! juce::File::isAbsolutePath (processor.getCurrentPresetPath()))
        return {};

    // The extension is forced to the archive's, so a current path with another extension still
    // saves as an archive beside it.
    return juce::File (processor.getCurrentPresetPath()).withFileExtension (OrvPresetFile::archiveExtension);
}

juce::File saveAsStartFolder (const Vuvedo2AudioProcessor& processor)
{
    if (juce::File::isAbsolutePath (processor.getLastSaveAsFolder()))
        return juce::File (processor.getLastSaveAsFolder());

    return OrvPresetMenu::folderFromSetting (processor.getPresetFolderValue().toString()).value_or (juce::File());
}
}
