/*
 * Tests how the processor saves and restores a session. This covers the saved XML against a golden
 * file, host restores on the message thread and on other threads, and parameter announcements
 * around a restore. It also covers agreement of the text, binary and preset forms, first loads
 * against later loads with their locks, fallback defaults, envelope tables, snapshot trees, undo
 * and rejected input. Fixtures vary every setting by a seed and read back state text, host data
 * and parameter values. Several tests call the first-load timer's callback by hand to end the
 * window in which a load counts as the first.
 */
#include "params/ParamLayout.h"
#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"
#include "support/SessionFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

using namespace SessionFixtures;

namespace
{
constexpr int globalOct = ParamLayout::globalOctave;
constexpr int globalSwing = ParamLayout::globalSwing;
constexpr int firstScale = ParamLayout::firstScale;
constexpr int blk1Snap = ParamLayout::blockSnapOffset;
// Parameter index of block 1's sequence size, read through paramValue.
constexpr int blk1Size = 2;

// Tag, attributes in order and the children's tags and own attributes, one line each.
std::vector<juce::String> outline (const juce::XmlElement& xml, bool withChildren = true)
{
    // The root gives its tag line and then each attribute, indented by two spaces. Children
    // recurse with withChildren false, so only one level of nesting is compared, and every child
    // line gains two more spaces. For example, a child <grx1 a="1"> gives "  <grx1>" and "
    // a=1".
    std::vector<juce::String> lines { "<" + xml.getTagName() + ">" };

    for (int i = 0; i < xml.getNumAttributes(); ++i)
        lines.push_back ("  " + xml.getAttributeName (i) + "=" + xml.getAttributeValue (i));

    if (withChildren)
        for (auto* child : xml.getChildIterator())
            for (const auto& line : outline (*child, false))
                lines.push_back ("  " + line);

    return lines;
}

// Sets the values the golden session file holds. Any call changed here changes the expected
// outline.
void applyGoldenSetUp (Vuvedo2AudioProcessor& p)
{
    p.getPresetNameValue().setValue ("Golden session");
    p.setCurrentPresetPath ("/presets/Golden session.zip");
    p.setScaleLockState (true);
    p.setBcAutoScrollState (true);
    p.mainTabIndexIsChanged (2);
    p.modTabIndexIsChanged (3);
    p.setViewPortVisibleXFactor (0, 0.25);
    p.setViewPortVisibleXFactor (1, 0.7);
    p.setMwToMslider (true);
    p.setRndRange (2, 0.3f);
    p.setMidiCh (10);
    p.setOctLockState (true);

    const std::pair<const char*, float> params[] { { "blk1_pitch_stp1", 5.0f }, { "blk2_vel_stp3", 0.3f },
                                                   { "scaler_n_root", 4.0f },   { "global_oct", 3.0f },
                                                   { "global_swg", 1.5f },      { "bc_seqsize", 20.0f },
                                                   { "record_leng", 64.0f } };
    // indexOf maps each parameter ID to its index before the value is written.
    for (const auto& [id, value] : params)
        p.setValueToValueTree (indexOf (p, id), value);

    p.setMidiThru (true);
    p.getMidiBcTree().setProperty ("midibc", 1, nullptr);
}

juce::var uiValue (const Vuvedo2AudioProcessor& p, const char* name) { return p.getUiStateTree().getProperty (name); }
} // namespace

TEST (SessionState, SavedElementMatchesTheGoldenSession)
{
    Vuvedo2AudioProcessor p;
    applyGoldenSetUp (p);

    const auto golden = juce::parseXML (juce::File (KEL2_GOLDEN_DIR).getChildFile ("session_state.xml"));
    ASSERT_NE (golden, nullptr);

    const auto expected = outline (*golden);
    // Comparing outlines makes attribute order count, while the file's whitespace and layout do
    // not.
    const auto actual = outline (p.getXmlStateForSaveingPreset());
    ASSERT_EQ (actual.size(), expected.size());

    // ASSERT stops at the first differing line, because every later line would differ once one is
    // missing or extra.
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ (actual[i], expected[i]) << "line " << i;
}

TEST (SessionState, HostRestoreIntoAFreshInstanceShowsWhatWasSaved)
{
    Vuvedo2AudioProcessor saved;
    varyEverything (saved, 11);
    const auto data = hostState (saved);

    Vuvedo2AudioProcessor restored;
    restored.setStateInformation (data.getData(), (int) data.getSize());
    // Part of the restore completes on the message thread, so the test pumps until the blocks show
    // their current snapshots before comparing.
    pumpMessagesUntil ([&restored] { return (bool) showsCurrentSnapshots (restored); });

    EXPECT_EQ (stateText (restored), stateText (saved));
    EXPECT_TRUE (showsCurrentSnapshots (restored));

    // Every parameter is compared; a failure names the parameter's ID.
    for (int index = 0; index < OrvValueTreeHandler::numParams; ++index)
        ASSERT_EQ (paramValue (restored, index), paramValue (saved, index)) << restored.getParamIds()[index];

    for (size_t block = 0; block < 8; ++block)
        EXPECT_EQ (restored.getBlkData (block).currentSnapshot.get(), saved.getBlkData (block).currentSnapshot.get());

    EXPECT_EQ ((int) uiValue (restored, "midich"), (int) uiValue (saved, "midich"));
    EXPECT_TRUE (restored.getMidiTrigData().midiBcOn.load());
    EXPECT_TRUE (restored.isMidiThru());
    EXPECT_EQ (restored.getPresetNameValue().toString(), "Varied 11");
    EXPECT_EQ (restored.getGrxData (2).getGradixTabelStateAsString(),
               saved.getGrxData (2).getGradixTabelStateAsString());
    EXPECT_TRUE (restored.getGrxData (2).pointTree.isEquivalentTo (saved.getGrxData (2).pointTree));
}

TEST (SessionState, HostRestoreOnAnotherThreadShowsWhatWasSavedAndLeavesNothingToUndo)
{
    Vuvedo2AudioProcessor saved;
    varyEverything (saved, 12);
    const auto data = hostState (saved);

    Vuvedo2AudioProcessor restored;
    // The restore runs on a thread other than the message thread. The test pumps until the
    // first-load window has closed and the snapshots are shown.
    std::thread host ([&] { restored.setStateInformation (data.getData(), (int) data.getSize()); });
    host.join();
    pumpMessagesUntil ([&restored] { return ! restored.isFirstStateLoad() && showsCurrentSnapshots (restored); });

    EXPECT_FALSE (restored.isFirstStateLoad());
    EXPECT_TRUE (showsCurrentSnapshots (restored));
    EXPECT_EQ (stateText (restored), stateText (saved));

    restored.undo();
    const auto expected = stateText (saved);
    // Undo right after the restore must keep the saved state, so the restore leaves no undoable
    // step behind.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return stateText (restored) == expected; }));
}

// What the host announces to the plug-in, and to whoever listens as a host does, once a restore has returned.
struct ChangesAfterARestore : juce::AudioProcessorListener
{
    // Only changes made after the restore has returned are recorded. The array is guarded by a
    // CriticalSection because callbacks can come from the host thread and the message thread
    // alike.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        if (restored)
            indexes.add (index);
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    std::atomic<bool> restored { false };
    juce::Array<int, juce::CriticalSection> indexes;
};

TEST (SessionState, NothingAHostSetBeforeARestoreOnItsThreadIsWrittenAfterIt)
{
    Vuvedo2AudioProcessor p;
    varyEverything (p, 13);
    pumpMessagesUntil ([&p] { return showsCurrentSnapshots (p); });
    const auto data = hostState (p);
    const auto expected = stateText (p);

    ChangesAfterARestore changes;
    p.addListener (&changes);

    // Block 4's snapshot choice and its first pitch, each set between two of its steps, then the restore,
    // all on the host's thread before the message thread runs again.
    const auto blk4 = 3 * ParamLayout::paramsPerBlock;
    std::thread host (
        [&]
        {
            for (const auto offset : { ParamLayout::blockSnapOffset, ParamLayout::blockFirstStepOffset })
            {
                auto* parameter = p.getParameters()[blk4 + offset];
                // A value above 0.5 becomes 0.045 and any other value becomes 0.955, so each
                // parameter moves to the other half of its range. This makes sure the change is a
                // real one.
                parameter->setValueNotifyingHost (0.5f * (parameter->getValue() > 0.5f ? 0.09f : 1.91f));
            }
            p.setStateInformation (data.getData(), (int) data.getSize());
            changes.restored = true;
        });
    host.join();

    // The request poll's timer was started before: by the time one of its interval started now has fired,
    // the poll has run.
    ASSERT_TRUE (pumpMessagesPastDelay (p.getRequestPollIntervalMs()));

    // Any index announced after the restore is a failure, and the state must equal the saved text.
    EXPECT_TRUE (changes.indexes.isEmpty()) << "first written after the restore: " << changes.indexes.getFirst();
    EXPECT_EQ (stateText (p), expected);
    p.removeListener (&changes);
}

// What the message thread announced just before a host restore, handed back on the restoring thread after it (as
// JUCE's VST3 host does from its queue), is refused; the same value from another thread is the host's own.
TEST (SessionState, AValueAnnouncedBeforeARestoreAndHandedBackOnItsThreadIsRefused)
{
    Vuvedo2AudioProcessor p;
    const auto data = hostState (p);
    auto* pitch = p.getParameters()[ParamLayout::blockFirstStepOffset];
    // Five elevenths of the normalized range.
    constexpr auto announced = 5.0f / 11.0f;

    pitch->setValueNotifyingHost (announced);

    auto afterHandBack = -1.0f, afterAutomation = -1.0f;
    juce::String stateAfterHandBack;
    std::thread host (
        [&]
        {
            p.setStateInformation (data.getData(), (int) data.getSize());
            const auto restoredState = stateText (p);
            pitch->setValueNotifyingHost (announced);
            afterHandBack = pitch->getValue();
            stateAfterHandBack = restoredState == stateText (p) ? "unchanged" : stateText (p);

            // While the restoring thread lives on, as a host's message thread does.
            std::thread automation ([&] { pitch->setValueNotifyingHost (announced); });
            automation.join();
            afterAutomation = pitch->getValue();
        });
    host.join();

    // The hand-back on the restoring thread must leave the restored value, 0, and the state text
    // unchanged. The same value set from a new thread is taken as the host's own automation.
    EXPECT_EQ (afterHandBack, 0.0f);
    EXPECT_EQ (stateAfterHandBack, "unchanged");
    EXPECT_EQ (afterAutomation, announced);
}

// What the plug-in announces from its message thread, as a host that queues such announcements keeps it.
struct MessageThreadAnnouncements : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        // Only announcements made on the message thread are kept, as a host queueing them from
        // there would hold them.
        if (juce::MessageManager::existsAndIsCurrentThread())
            heard.push_back ({ index, value });
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    std::vector<std::pair<int, float>> heard;
};

// Once a restore on a host thread has returned, each value the message thread announced before it and the restore
// changed is announced again as restored, so that a host holding the old one in its queue holds the restored one.
// A value the host set since keeps it, and one announced at the value restored needs no second word.
TEST (SessionState, ValuesAnnouncedBeforeARestoreOnAHostThreadAreAnnouncedAgainAsRestored)
{
    Vuvedo2AudioProcessor p;
    const auto data = hostState (p);
    const auto stepOne = ParamLayout::blockFirstStepOffset;
    auto* restoredOver = p.getParameters()[stepOne];
    auto* setByTheHost = p.getParameters()[stepOne + 1];
    auto* asRestored = p.getParameters()[stepOne + 2];
    // The value before the announcements, which is what the host data restores.
    const auto restored = restoredOver->getValue();

    restoredOver->setValueNotifyingHost (5.0f / 11.0f);
    setByTheHost->setValueNotifyingHost (7.0f / 11.0f);
    // This parameter is announced at its current value, which equals the restored one, so no
    // second announcement is expected for it.
    asRestored->setValueNotifyingHost (asRestored->getValue());

    MessageThreadAnnouncements announcements;
    p.addListener (&announcements);

    std::thread host (
        [&]
        {
            p.setStateInformation (data.getData(), (int) data.getSize());
            setByTheHost->setValueNotifyingHost (9.0f / 11.0f);
        });
    host.join();

    // The announcements go out in one turn of the message thread.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! announcements.heard.empty(); }));
    // Exactly one announcement is expected: stepOne back at its restored value. setByTheHost keeps
    // 9/11 because the host set it after the restore.
    EXPECT_EQ (announcements.heard, (std::vector<std::pair<int, float>> { { stepOne, restored } }));
    EXPECT_EQ (restoredOver->getValue(), restored);
    EXPECT_EQ (setByTheHost->getValue(), 9.0f / 11.0f);
    p.removeListener (&announcements);
}

TEST (SessionState, ClipboardTextBinaryAndPresetElementCarryTheSameXml)
{
    Vuvedo2AudioProcessor p;
    varyEverything (p, 13);

    const auto text = stateText (p);
    // The text must start with the XML declaration, CRLF line breaks and the root tag with its
    // version attribute first.
    EXPECT_TRUE (text.startsWith (
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<VUVEDO2 pluginVersion=\"1.600000023841858\""));

    const auto data = hostState (p);
    ASSERT_GT (data.getSize(), 9u);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (data.getData()), 0x21324356u);
    // The 4-byte magic is followed by a 4-byte length covering the text without the 8 header bytes
    // and the terminating zero byte. For example, 1000 bytes of data hold a length of 991.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data.getData(), 4)),
               (juce::uint32) data.getSize() - 9);

    const auto fromText = juce::parseXML (text);
    const auto fromBinary = juce::AudioProcessor::getXmlFromBinary (data.getData(), (int) data.getSize());
    const auto preset = p.getXmlStateForSaveingPreset();
    ASSERT_NE (fromText, nullptr);
    ASSERT_NE (fromBinary, nullptr);
    // Passing false to isEquivalentTo requires the attributes to be in the same order too.
    EXPECT_TRUE (fromText->isEquivalentTo (&preset, false));
    EXPECT_TRUE (fromBinary->isEquivalentTo (&preset, false));
}

// The state's own writer against JUCE's: the same bytes for the host and the clipboard, also where
// values need escaping, hold characters outside ASCII or binary data, or run past the 60-column wrap.
TEST (SessionState, WrittenTextIsByteForByteWhatJuceWritesForTheSameElement)
{
    // Three sessions: the golden set-up, a varied one with the swing lock on, and a varied one
    // whose preset name holds XML specials, control characters and non-ASCII text. The third also
    // has a path longer than the 60-column wrap and a binary property.
    const std::function<void (Vuvedo2AudioProcessor&)> sessions[] {
        [] (Vuvedo2AudioProcessor& p) { applyGoldenSetUp (p); },
        [] (Vuvedo2AudioProcessor& p)
        {
            varyEverything (p, 14);
            p.setSwgLockState (true);
        },
        [] (Vuvedo2AudioProcessor& p)
        {
            varyEverything (p, 15);
            p.getPresetNameValue().setValue (juce::String::fromUTF8 ("Tom & \"Jerry\" <Ä\xe2\x9c\x93>\r\n\ttab 'quote' "
                                                                     "\xf0\x9f\x8e\xb9"));
            p.setCurrentPresetPath (juce::String::repeatedString ("/a long folder name", 12));
            p.getGrxData (1).pointTree.setProperty ("note", "a<b>&c", nullptr);
            p.getGrxData (1).pointTree.setProperty ("blob", juce::MemoryBlock ("xyz", 3), nullptr);
        },
    };

    for (size_t i = 0; i < std::size (sessions); ++i)
    {
        Vuvedo2AudioProcessor p;
        sessions[i](p);
        const auto element = p.getXmlStateForSaveingPreset();

        juce::MemoryBlock expectedBinary;
        juce::AudioProcessor::copyXmlToBinary (element, expectedBinary);
        // Host data must equal copyXmlToBinary of the same element, and state text must equal its
        // toString.
        EXPECT_EQ (hostState (p), expectedBinary) << "session " << i;
        EXPECT_EQ (stateText (p), element.toString()) << "session " << i;
    }
}

TEST (SessionState, FirstLoadRestoresTheEditorSettingsAndTheMidiChannel)
{
    struct Case
    {
        const char* midich;
        int stored;
    };

    // On a first load the midich attribute is clamped into 0 to 15. "20" becomes 15, "-3" becomes
    // 0, and the unparsable "nan" also becomes 0.
    for (const auto& c : { Case { "9", 9 }, Case { "20", 15 }, Case { "-3", 0 }, Case { "nan", 0 } })
    {
        Vuvedo2AudioProcessor source;
        auto xml = source.getXmlStateForSaveingPreset();
        xml.setAttribute ("midich", c.midich);
        xml.setAttribute ("maintab", 2);
        xml.setAttribute ("bcscrollpos", 0.5);
        xml.setAttribute ("octlock", 1);
        // With these two attributes missing, a first load resets the settings to defaults instead
        // of keeping what p had set: modtab becomes 0 and rndrange4 becomes 1.0.
        xml.removeAttribute ("rndrange4");
        xml.removeAttribute ("modtab");

        Vuvedo2AudioProcessor p;
        p.mainTabIndexIsChanged (1);
        p.modTabIndexIsChanged (3);
        p.setRndRange (3, 0.2f);
        p.loadStateFromXML (&xml);

        EXPECT_EQ ((int) uiValue (p, "midich"), c.stored) << c.midich;
        EXPECT_EQ ((int) uiValue (p, "maintab"), 2);
        EXPECT_EQ ((int) uiValue (p, "modtab"), 0);
        EXPECT_EQ ((double) uiValue (p, "bcscrollpos"), 0.5);
        EXPECT_EQ ((double) uiValue (p, "rndrange4"), 1.0);
        EXPECT_EQ ((int) uiValue (p, "octlock"), 1);
        // Loading must not create a midichlock property.
        EXPECT_FALSE (p.getUiStateTree().hasProperty ("midichlock"));
    }
}

TEST (SessionState, LaterLoadsKeepTheEditorSettingsAndHonourTheLocks)
{
    Vuvedo2AudioProcessor source;
    varyEverything (source, 14);
    const auto xml = source.getXmlStateForSaveingPreset();

    Vuvedo2AudioProcessor p;
    // Ends the first-load window, so the load below counts as a later one.
    p.timerCallback (Vuvedo2AudioProcessor::firstStateLoadTimer);
    p.mainTabIndexIsChanged (3);
    p.setMidiCh (5);
    p.setScaleLockState (true);
    p.setOctLockState (true);
    p.setSwgLockState (true);

    std::vector<float> locked;
    // Records the values from firstScale through globalSwing, the range the scale, octave and
    // swing locks guard.
    for (int index = firstScale; index <= globalSwing; ++index)
        locked.push_back (paramValue (p, index));

    p.loadStateFromXML (&xml);
    pumpMessagesUntil ([&p] { return (bool) showsCurrentSnapshots (p); });

    // The locked range must keep its values, while every other parameter is taken from the source.
    for (int index = firstScale; index <= globalSwing; ++index)
        EXPECT_EQ (paramValue (p, index), locked[(size_t) (index - firstScale)]) << p.getParamIds()[index];

    for (int index = 0; index < OrvValueTreeHandler::numParams; ++index)
    {
        if (index < firstScale || index > globalSwing)
        {
            ASSERT_EQ (paramValue (p, index), paramValue (source, index)) << p.getParamIds()[index];
        }
    }

    EXPECT_EQ ((int) uiValue (p, "maintab"), 3);
    // setMidiCh(5) is stored as 4 and kept on a later load, as is maintab 3.
    EXPECT_EQ ((int) uiValue (p, "midich"), 4);
    EXPECT_TRUE (showsCurrentSnapshots (p));
    EXPECT_EQ (p.getBlkData (4).getStateValueTree().createXml()->toString(),
               source.getBlkData (4).getStateValueTree().createXml()->toString());
}

TEST (SessionState, HostRestoreAfterStartUpKeepsTheSavedMidiChannel)
{
    Vuvedo2AudioProcessor source;
    source.setMidiCh (7);
    source.mainTabIndexIsChanged (2);
    const auto data = hostState (source);
    juce::String text;
    source.getStateAsText (text);

    Vuvedo2AudioProcessor p;
    p.timerCallback (Vuvedo2AudioProcessor::firstStateLoadTimer);
    p.setMidiCh (12);
    p.setStateFromText (text);
    // setMidiCh(12) is stored as 11, and pasting text keeps it.
    EXPECT_EQ ((int) uiValue (p, "midich"), 11) << "a pasted state keeps the channel";

    p.setStateInformation (data.getData(), (int) data.getSize());
    // A host restore takes the saved channel, setMidiCh(7) stored as 6, while maintab stays at p's
    // own 0 rather than the source's 2.
    EXPECT_EQ ((int) uiValue (p, "midich"), 6);
    EXPECT_EQ ((int) uiValue (p, "maintab"), 0) << "the editor's settings stay";
}

TEST (SessionState, MissingOrUnusableValuesTakeTheTableDefaults)
{
    struct Case
    {
        const char* text; // nullptr: the attribute is missing
        float expectedSwing;
        float expectedOctave;
    };

    // Missing, unparsable, non-finite or overflowing text gives the defaults, swing 1 and octave
    // 2. Finite values are clamped: 1e30 gives 2 and 4, and -7 gives 0. "0x1" counts as unusable,
    // and " 0.5 " is read as 0.5 for swing and gives 1 for the octave.
    for (const auto& c : { Case { nullptr, 1.0f, 2.0f }, Case { "nan", 1.0f, 2.0f }, Case { "inf", 1.0f, 2.0f },
                           Case { "-inf", 1.0f, 2.0f }, Case { "1e999", 1.0f, 2.0f }, Case { "abc", 1.0f, 2.0f },
                           Case { "", 1.0f, 2.0f }, Case { "0x1", 1.0f, 2.0f }, Case { "1e30", 2.0f, 4.0f },
                           Case { "-7", 0.0f, 0.0f }, Case { " 0.5 ", 0.5f, 1.0f } })
    {
        Vuvedo2AudioProcessor source;
        auto xml = source.getXmlStateForSaveingPreset();
        // With midithru missing, the load must switch thru off even though p had it on.
        xml.removeAttribute ("midithru");

        for (const auto* id : { "global_swg", "global_oct" })
        {
            if (c.text == nullptr)
                xml.removeAttribute (id);
            else
                xml.setAttribute (id, c.text);
        }

        Vuvedo2AudioProcessor p;
        // p starts with values that differ from every expected result, so a value left over from
        // before the load cannot pass the test.
        p.setValueToValueTree (globalSwing, 0.25f);
        p.setValueToValueTree (globalOct, 1.0f);
        p.setMidiThru (true);
        p.loadStateFromXML (&xml);

        const auto label = c.text == nullptr ? "missing" : c.text;
        EXPECT_EQ (paramValue (p, globalSwing), c.expectedSwing) << label;
        // The swing copy in the octave, swing and transpose data must match the parameter too.
        EXPECT_EQ (p.getOctSwgTranspData().swing.load(), c.expectedSwing) << label;
        EXPECT_EQ (paramValue (p, globalOct), c.expectedOctave) << label;
        EXPECT_FALSE (p.isMidiThru());
    }
}

TEST (SessionState, EnvelopeTablesChangeOnlyWhereTheStateHoldsThem)
{
    Vuvedo2AudioProcessor source;
    varyEverything (source, 15);
    auto xml = source.getXmlStateForSaveingPreset();
    // Attribute grxtblstr2 belongs to zero-based table 1, and child grx3 to points 2. With each
    // removed, the loaded state must keep p's own table 1 and points 2 while taking everything
    // else.
    xml.removeAttribute ("grxtblstr2");
    xml.removeChildElement (xml.getChildByName ("grx3"), true);

    Vuvedo2AudioProcessor p;
    varyEverything (p, 16);
    const auto ownTable2 = p.getGrxData (1).getGradixTabelStateAsString();
    const auto ownPoints3 = p.getGrxData (2).pointTree;

    p.loadStateFromXML (&xml);

    EXPECT_EQ (p.getGrxData (1).getGradixTabelStateAsString(), ownTable2);
    EXPECT_TRUE (p.getGrxData (1).pointTree.isEquivalentTo (source.getGrxData (1).pointTree));
    EXPECT_EQ (p.getGrxData (2).getGradixTabelStateAsString(), source.getGrxData (2).getGradixTabelStateAsString());
    EXPECT_TRUE (p.getGrxData (2).pointTree == ownPoints3);
    EXPECT_EQ (p.getGrxData (0).getGradixTabelStateAsString(), source.getGrxData (0).getGradixTabelStateAsString());
}

TEST (SessionState, LoadingCopiesTheMidiBcSwitchIntoTheTreeTheEditorHolds)
{
    Vuvedo2AudioProcessor source;
    source.getMidiBcTree().setProperty ("midibc", 1, nullptr);
    auto xml = source.getXmlStateForSaveingPreset();

    Vuvedo2AudioProcessor p;
    // held shares the tree the editor would hold, and button is bound to its property. The load
    // must write into this same tree rather than replace it, or such bindings would miss the
    // change.
    auto held = p.getMidiBcTree();
    juce::Value button (held.getPropertyAsValue ("midibc", nullptr));

    p.loadStateFromXML (&xml);
    EXPECT_TRUE (p.getMidiBcTree() == held);
    EXPECT_EQ ((int) held.getProperty ("midibc"), 1);
    EXPECT_EQ ((int) button.getValue(), 1);
    EXPECT_TRUE (p.getMidiTrigData().midiBcOn.load());

    // A missing midibc attribute must load as 0 and switch the bc trigger off.
    xml.getChildByName ("MidiBc")->removeAttribute ("midibc");
    p.loadStateFromXML (&xml);
    EXPECT_TRUE (p.getMidiBcTree() == held);
    EXPECT_EQ ((int) held.getProperty ("midibc"), 0);
    EXPECT_FALSE (p.getMidiTrigData().midiBcOn.load());
}

TEST (SessionState, BlocksShowTheSnapshotTheStateNamesOnceItsTreesAreIn)
{
    Vuvedo2AudioProcessor source;
    // Snapshot 2 of block 0 is changed and then selected. The test pumps until the size parameter
    // shows its 6.
    auto& s = source.getBlkData (0).snapshots[2];
    s.direction = 2;
    s.divide = 3;
    s.size = 6;
    source.setValueToValueTree (blk1Snap, 2.0f);
    pumpMessagesUntil ([&source] { return paramValue (source, blk1Size) == 6.0f; });
    ASSERT_EQ (paramValue (source, blk1Size), 6.0f);
    auto xml = source.getXmlStateForSaveingPreset();

    Vuvedo2AudioProcessor p;
    p.loadStateFromXML (&xml);
    // Parameters 0 and 1 must read 2 and 3, the direction and divide set on the selected snapshot.
    EXPECT_EQ (paramValue (p, 0), 2.0f);
    EXPECT_EQ (paramValue (p, 1), 3.0f);
    EXPECT_EQ (paramValue (p, blk1Size), 6.0f);
    EXPECT_TRUE (showsCurrentSnapshots (p));

    // A hand-edited preset whose snapshot tree disagrees with its parameters shows the tree.
    auto edited = xml;
    // snap3 is the third snapshot, the one selected.
    edited.getChildByName ("seqblk1")->getChildByName ("snap3")->setAttribute ("blk1_seqsize", 1);
    Vuvedo2AudioProcessor fromEdited;
    fromEdited.loadStateFromXML (&edited);
    EXPECT_EQ (paramValue (fromEdited, blk1Size), 1.0f);
    EXPECT_TRUE (showsCurrentSnapshots (fromEdited));

    // Without its snapshot trees a state's values go into the snapshot it names, and no other.
    for (int k = 1; k <= 8; ++k)
        xml.removeChildElement (xml.getChildByName ("seqblk" + juce::String (k)), true);

    Vuvedo2AudioProcessor partial;
    partial.loadStateFromXML (&xml);
    // Without the seqblk trees, size 6 lands only in the selected snapshot 2, while snapshot 0
    // keeps 3.
    EXPECT_EQ (partial.getBlkData (0).snapshots[2].size.get(), 6);
    EXPECT_EQ (partial.getBlkData (0).snapshots[0].size.get(), 3);
    EXPECT_TRUE (showsCurrentSnapshots (partial));
}

TEST (SessionState, UndoAfterALoadLeavesTheLoadedState)
{
    Vuvedo2AudioProcessor source;
    varyEverything (source, 17);
    const auto xml = source.getXmlStateForSaveingPreset();

    Vuvedo2AudioProcessor p;
    p.getUndoManager().beginNewTransaction();
    // The test leaves an undoable change in an open transaction before the load. Undo afterwards
    // must still arrive at the loaded state.
    p.setValueToValueTree (40, 0.1f);
    p.getValueTreeState()->copyState();

    p.loadStateFromXML (&xml);
    p.undo();
    const auto expected = stateText (source);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return stateText (p) == expected; }));
}

TEST (SessionState, RejectedStatesChangeNothingButEndTheFirstLoadWindow)
{
    Vuvedo2AudioProcessor p;
    varyEverything (p, 18);
    const auto before = stateText (p);

    // A root tag other than the expected one is rejected, but the first-load window still ends.
    juce::XmlElement wrongRoot ("VUVEDO3");
    wrongRoot.setAttribute ("global_swg", 2.0);
    p.loadStateFromXML (&wrongRoot);
    EXPECT_FALSE (p.isFirstStateLoad());

    // A null element, non-XML text, truncated text, four bytes of host data and the byte string
    // below in full must each leave the state text unchanged.
    p.loadStateFromXML (nullptr);
    p.setStateFromText ("not xml at all");
    p.setStateFromText (before.dropLastCharacters (40));

    const char garbage[] = "VC2!\x10\0\0\0<VUVEDO2 global_swg=\"2\"/>";
    p.setStateInformation (garbage, 4);
    p.setStateInformation (garbage, (int) sizeof (garbage));

    EXPECT_EQ (stateText (p), before);
}

TEST (SessionState, HostDataWithoutAStateEndsTheFirstLoadWindowAfterItsShortTimer)
{
    Vuvedo2AudioProcessor p;
    // Host data holding no state leaves the window open at first, but it must close within 1.5 s.
    p.setStateInformation ("junk", 4);
    EXPECT_TRUE (p.isFirstStateLoad());

    // Well before the 2 s timer that ends the window otherwise.
    EXPECT_TRUE (pumpMessagesUntil ([&p] { return ! p.isFirstStateLoad(); }, 1500));
}

TEST (SessionState, HostileEnvelopeTextsThroughTheHostLeaveTheTablesAsTheyWere)
{
    Vuvedo2AudioProcessor source;
    varyEverything (source, 21);
    const auto payload = source.getGrxData (0).getGradixTabelStateAsString().fromFirstOccurrenceOf (".", false, false);

    // The hostile texts replace the part before the first dot with -1 or an eleven-digit number,
    // with and without the payload, or with 4096 followed by the payload twice.
    for (const auto& hostile : { "-1." + payload, "99999999999." + payload, juce::String ("-1."),
                                 juce::String ("99999999999."), "4096." + payload + payload })
    {
        Vuvedo2AudioProcessor p;
        varyEverything (p, 22);
        std::array<juce::String, 4> before;
        for (size_t slot = 0; slot < 4; ++slot)
            before[slot] = p.getGrxData (slot).getGradixTabelStateAsString();

        auto xml = source.getXmlStateForSaveingPreset();
        for (int slot = 1; slot <= 4; ++slot)
            xml.setAttribute ("grxtblstr" + juce::String (slot), hostile);

        juce::MemoryBlock data;
        juce::AudioProcessor::copyXmlToBinary (xml, data);
        p.setStateInformation (data.getData(), (int) data.getSize());

        // All four tables must keep their strings from before the load, while the preset name is
        // taken and a block still processes.
        for (size_t slot = 0; slot < 4; ++slot)
            EXPECT_EQ (p.getGrxData (slot).getGradixTabelStateAsString(), before[slot]) << hostile.substring (0, 14);

        // The rest of the state is taken, and the plug-in plays on.
        EXPECT_EQ (p.getPresetNameValue().toString(), source.getPresetNameValue().toString());
        juce::AudioBuffer<float> audio (2, 64);
        juce::MidiBuffer midi;
        p.prepareToPlay (48000.0, 64);
        p.processBlock (audio, midi);
    }
}
