/*
 * Loads and saves the plug-in's user settings through juce::ApplicationProperties: preset folders,
 * the OpenGL switch, window size and scale, the resize modes and three MIDI key numbers.
 * getSettingFile must run first. It sets the storage options, reads each value with a fallback for
 * missing or malformed text, and fills the key map tree before listening to it. After that, each
 * setter that changes something, and each change to the key map, writes every value back and
 * saves. The current preset path has its own lock, so other threads may use it.
 */
#include "params/PluginSettingState.h"
#include "params/SettingsLocations.h"

#include <cmath>
#include <limits>
#include <optional>

namespace
{
// Sub-paths below the preset root, one per preset kind; each one gives that kind's default folder.
const char* const ownPresetsSubPath = "Audio/Presets/ORV-Darurer/ORV-KEL2";
const char* const stepLfoPresetsSubPath = "Audio/Presets/ORV-Darurer/ORV-Wobnar3";
const char* const grxPresetsSubPath = "Audio/Presets/ORV-Darurer/ORV-GRADIX2";

const char* const presetLocationKey = "presetLocation";
const char* const stepLfoLocationKey = "presetLocation_wobnar3";
const char* const grxLocationKey = "presetLocation_grx2";
const char* const openGlKey = "openglonoff";
const char* const widthKey = "window_width";
const char* const heightKey = "window_height";
const char* const scaleKey = "window_scalefactor";
const char* const cornerResizerKey = "resize_rightcorner";
const char* const wideModeKey = "resize_widthmode";

// The key map's properties carry the same names as their keys in the settings file.
const juce::Identifier transposeKeyId { "midimap_tp" };
const juce::Identifier chainerKeyId { "midimap_bc" };
const juce::Identifier triggerKeyId { "midimap_trig" };

// Used when the settings file has no valid entry; 129 lies outside 0..127, so keyFromMapValue
// turns it into -1.
constexpr int defaultTransposeKey = 60;
constexpr int defaultChainerKey = 129;
constexpr int defaultTriggerKey = 48;

juce::String defaultPresetFolder (const char* subPath)
{
    return SettingsLocations::presetFolderRoot().getChildFile (subPath).getFullPathName();
}

// A fresh install has no preset folders yet: the defaults still in use are made, so that the first save,
// the menus and "Open Preset Folder" find them. A folder the user chose is left as it is.
void makeDefaultFolderInUse (const juce::String& folder, const char* subPath)
{
    // The comparison is by full path text, so a stored path written differently from the default
    // counts as chosen and is not created.
    if (folder == defaultPresetFolder (subPath))
        juce::File (folder).createDirectory();
}

// A scale that is not a number would make the editor's size meaningless, so it falls back to 1.
float limitedScale (double scale)
{
    // NaN and infinities give 1; finite values are clamped, so 12 becomes 8 and 0.1 becomes 0.4.
    if (! std::isfinite (scale))
        return 1.0f;

    return (float) juce::jlimit (0.4, 8.0, scale);
}

// The file may have been edited by hand or damaged: a text that is not a whole number within the
// int range is no value at all.
std::optional<int> wholeNumber (const juce::String& text)
{
    const auto trimmed = text.trim();
    // The sign is stripped only for the digit check; a leading '+' fails that check.
    const auto digits = trimmed.startsWithChar ('-') ? trimmed.substring (1) : trimmed;

    // More than ten digits cannot fit an int, so such text is refused before it is parsed.
    if (digits.isEmpty() || digits.length() > 10 || ! digits.containsOnly ("0123456789"))
        return {};

    const auto value = trimmed.getLargeIntValue();

    // Ten digits can still leave the int range: 3000000000 parses as a 64-bit value and is
    // rejected here.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return {};

    return (int) value;
}

int readInt (const juce::PropertySet& settings, juce::StringRef key, int fallback)
{
    return wholeNumber (settings.getValue (key)).value_or (fallback);
}

bool readBool (const juce::PropertySet& settings, juce::StringRef key, bool fallback)
{
    // Any nonzero whole number counts as true; text that is not a whole number takes the fallback.
    return readInt (settings, key, fallback ? 1 : 0) != 0;
}

double readScale (const juce::PropertySet& settings, juce::StringRef key, double fallback)
{
    const auto text = settings.getValue (key).trim();

    // The character check only rules out text that cannot be a number; whatever getDoubleValue
    // makes of the rest still passes through limitedScale.
    if (text.isEmpty() || ! text.containsOnly ("0123456789.-+eE"))
        return fallback;

    return text.getDoubleValue();
}

// A folder that is not a full path cannot be resolved reliably, so it counts as none stored.
juce::String readFolder (const juce::PropertySet& settings, juce::StringRef key, const juce::String& fallback)
{
    const auto path = settings.getValue (key);
    // A relative path is replaced by the fallback.
    return juce::File::isAbsolutePath (path) ? path : fallback;
}

int readMapValue (const juce::ValueTree& map, const juce::Identifier& property, int fallback)
{
    // The value is read through text, so a property stored as a number or as a string yields an
    // int; text that is not a number gives 0.
    return map.getProperty (property, fallback).toString().getIntValue();
}
}

// The two other preset folders start at their defaults so that getSettingFile can use them as
// fallbacks; the own folder's fallback is computed there.
PluginSettingState::PluginSettingState()
    : stepLfoPresetFolder (defaultPresetFolder (stepLfoPresetsSubPath))
    , grxPresetFolder (defaultPresetFolder (grxPresetsSubPath))
{
    lastWidthHeight = defaultWidthHeight;
}

PluginSettingState::~PluginSettingState() = default;

void PluginSettingState::getSettingFile()
{
    // Must run before any save, because updateAndSaveSettingFile returns early while these options
    // are missing.
    appProperties.setStorageParameters (SettingsLocations::settingsFileOptions());
    const auto& settings = *appProperties.getUserSettings();

    presetFolderValue = readFolder (settings, presetLocationKey, defaultPresetFolder (ownPresetsSubPath));
    stepLfoPresetFolder = readFolder (settings, stepLfoLocationKey, stepLfoPresetFolder);
    grxPresetFolder = readFolder (settings, grxLocationKey, grxPresetFolder);
    makeDefaultFolderInUse (presetFolderValue.toString(), ownPresetsSubPath);
    makeDefaultFolderInUse (stepLfoPresetFolder, stepLfoPresetsSubPath);
    makeDefaultFolderInUse (grxPresetFolder, grxPresetsSubPath);
    openGlOnOff = readBool (settings, openGlKey, false);

    const auto width = readInt (settings, widthKey, defaultWidthHeight.x);
    const auto height = readInt (settings, heightKey, defaultWidthHeight.y);

    scaleFactor = limitedScale (readScale (settings, scaleKey, 1.0));
    rightCornerResizeState = readBool (settings, cornerResizerKey, true);

    // The stored pair replaces the current one only when the width differs; an equal width keeps
    // the current height.
    if (width != lastWidthHeight.x)
        lastWidthHeight = { width, height };

    widthModeState = readBool (settings, wideModeKey, false);

    // Taken as stored: the key map's users decide what a value outside 0..127 means.
    midiMapTree.setProperty (transposeKeyId, readInt (settings, transposeKeyId.toString(), defaultTransposeKey),
                             nullptr);
    midiMapTree.setProperty (chainerKeyId, readInt (settings, chainerKeyId.toString(), defaultChainerKey), nullptr);
    midiMapTree.setProperty (triggerKeyId, readInt (settings, triggerKeyId.toString(), defaultTriggerKey), nullptr);

    // Listening starts after the three properties are set, so filling the map does not trigger
    // saves; from then on each change to the map saves.
    midiMapTree.addListener (this);
}

void PluginSettingState::updateAndSaveSettingFile()
{
    // Without storage options JUCE would assert and open a file with no name.
    if (appProperties.getStorageParameters().applicationName.isEmpty())
        return;

    auto& settings = *appProperties.getUserSettings();
    // A width of zero or less counts as nothing remembered, so the default size is written
    // instead.
    const auto widthRemembered = lastWidthHeight.x > 0;
    const auto sizeToWrite = widthRemembered ? lastWidthHeight : defaultWidthHeight;

    settings.setValue (presetLocationKey, presetFolderValue.toString());
    settings.setValue (stepLfoLocationKey, stepLfoPresetFolder);
    settings.setValue (grxLocationKey, grxPresetFolder);
    settings.setValue (openGlKey, openGlOnOff);
    settings.setValue (widthKey, sizeToWrite.x);
    settings.setValue (heightKey, sizeToWrite.y);
    // Clamped again here, because setScaleFactor stores any finite value unclamped.
    settings.setValue (scaleKey, (double) limitedScale (scaleFactor));
    settings.setValue (cornerResizerKey, rightCornerResizeState);
    settings.setValue (wideModeKey, widthModeState);
    // Key map values go back through readMapValue, so a missing property saves its default and a
    // non-numeric one saves 0.
    settings.setValue (transposeKeyId.toString(), readMapValue (midiMapTree, transposeKeyId, defaultTransposeKey));
    settings.setValue (chainerKeyId.toString(), readMapValue (midiMapTree, chainerKeyId, defaultChainerKey));
    settings.setValue (triggerKeyId.toString(), readMapValue (midiMapTree, triggerKeyId, defaultTriggerKey));

    // Writes the file only when a value has changed since the last save.
    settings.saveIfNeeded();
}

void PluginSettingState::setLastWidthHeight (juce::Point<int> newWidthHeight)
{
    // Same rule as on load: only a new width replaces the pair, so a call that changes just the
    // height is ignored; nothing is saved here.
    if (newWidthHeight.x != lastWidthHeight.x)
        lastWidthHeight = newWidthHeight;
}

void PluginSettingState::setScaleFactor (float newScaleFactor)
{
    // A value that is NaN, infinite or unchanged skips the save.
    if (! std::isfinite (newScaleFactor) || newScaleFactor == scaleFactor)
        return;

    scaleFactor = newScaleFactor;
    updateAndSaveSettingFile();
}

void PluginSettingState::setRightCornerResizeState (bool shouldUseCornerResizer)
{
    // Each setter saves only on a real change, avoiding a file write per repeated call.
    if (shouldUseCornerResizer == rightCornerResizeState)
        return;

    rightCornerResizeState = shouldUseCornerResizer;
    updateAndSaveSettingFile();
}

void PluginSettingState::setWidthModeState (bool shouldUseWideMode)
{
    if (shouldUseWideMode == widthModeState)
        return;

    widthModeState = shouldUseWideMode;
    updateAndSaveSettingFile();
}

void PluginSettingState::presetIsTweaked()
{
    auto name = presetNameValue.toString();

    // A name with a star of its own counts as marked already.
    if (name.containsChar ('*'))
        return;

    // An empty name becomes "Preset*".
    if (name.isEmpty())
        name = "Preset";

    // Example: "Bass" becomes "Bass*"; a second call leaves it as it is, since the star is found.
    presetNameValue = name + "*";
}

juce::String PluginSettingState::getCurrentPresetPath() const
{
    // This lock is separate from the other settings, so the path can be read and written from any
    // thread.
    const juce::ScopedLock sl (presetPathLock);
    return currentPresetPath;
}

void PluginSettingState::setCurrentPresetPath (const juce::String& path)
{
    const juce::ScopedLock sl (presetPathLock);
    currentPresetPath = path;
}

int PluginSettingState::getMidiTriggerTrigNote() const
{
    // Returns the raw map value, which may lie outside 0..127; keyFromMapValue maps such a value
    // to -1.
    return readMapValue (midiMapTree, triggerKeyId, defaultTriggerKey);
}

int PluginSettingState::keyFromMapValue (int mapValue) noexcept
{
    // 0..127 pass unchanged; values such as 128, 129 or -5 give -1.
    return juce::isPositiveAndBelow (mapValue, 128) ? mapValue : -1;
}

void PluginSettingState::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&)
{
    // A change to any key map property, whatever its name, writes and saves the whole settings
    // file.
    updateAndSaveSettingFile();
}
