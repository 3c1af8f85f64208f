/*
 * Drives the processor's two state readers, the host's binary block and the clipboard's text, with
 * damaged sessions and hostile documents. The first test mutates a saved session at element, text
 * and binary level under a seeded juce::Random. It requires that a refused document leaves the
 * state text unchanged and that after every load the parameters, UI state and MidiBc switch hold
 * their ranges. Every fortieth seed it also round-trips the repaired state through a fresh
 * instance. The second test feeds each hostile form at two sizes and compares the heap allocations
 * refusing them takes, and the third confirms that documents inside the limits are still read.
 */
#include "processor/OrvStateXml.h"
#include "processor/PluginProcessor.h"
#include "support/AllocationCounter.h"
#include "support/MessagePump.h"
#include "support/SessionFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace SessionFixtures;

namespace
{
// Values to overwrite attributes with: non-numbers, infinities, magnitudes at or past double's
// range, partly numeric text, empty and blank text, entity and character references, and a
// subnormal.
const char* const hostileValues[] = { "nan",
                                      "-nan",
                                      "inf",
                                      "-inf",
                                      "1e308",
                                      "-1e308",
                                      "1e999",
                                      "abc",
                                      "",
                                      " ",
                                      "0x7f",
                                      "12abc",
                                      "99999999999999999999",
                                      "-0",
                                      "&amp;",
                                      "&#65;",
                                      "1.5e-320" };

// Wraps text in the binary layout the readers take: a 32-bit header word, the UTF-8 byte count,
// the bytes and a terminating zero; mutateBinary relies on the count sitting at bytes 4 to 7 and
// the text starting at byte 8.
juce::MemoryBlock toBinary (const juce::String& text)
{
    juce::MemoryBlock data;
    juce::MemoryOutputStream out (data, false);
    out.writeInt (0x21324356);
    out.writeInt ((int) text.getNumBytesAsUTF8());
    out << text;
    out.writeByte (0);
    // Flushed so the block holds every written byte before it is returned.
    out.flush();
    return data;
}

// Walks down from the root, at each level stopping with chance one in three or going on into a
// random child; a childless element ends the walk, so a root with children is picked with chance
// 1/3.
juce::XmlElement* randomElement (juce::XmlElement& root, juce::Random& r)
{
    auto* element = &root;

    while (element->getNumChildElements() > 0 && r.nextInt (3) != 0)
        element = element->getChildElement (r.nextInt (element->getNumChildElements()));

    return element;
}

// One change to a valid session element, of the kinds a damaged file or an edited preset brings.
void mutateElement (juce::XmlElement& root, juce::Random& r)
{
    auto* element = randomElement (root, r);
    const auto numAttributes = element->getNumAttributes();

    // nextInt (7) gives 0 to 6, and 6 takes the default case.
    switch (r.nextInt (7))
    {
        // An element without attributes is left as it is.
        case 0:
            if (numAttributes > 0)
                element->setAttribute (element->getAttributeName (r.nextInt (numAttributes)),
                                       hostileValues[r.nextInt ((int) std::size (hostileValues))]);
            break;

        case 1:
            // The bound 1 + nextInt (40) is drawn again on each pass, and the loop stops once no
            // attribute is left.
            for (int i = 0; i < 1 + r.nextInt (40) && element->getNumAttributes() > 0; ++i)
                element->removeAttribute (element->getAttributeName (r.nextInt (element->getNumAttributes())));
            break;

        case 2:
            // The true argument has the element delete the removed child with its whole subtree.
            if (element->getNumChildElements() > 0)
                element->removeChildElement (element->getChildElement (r.nextInt (element->getNumChildElements())),
                                             true);
            break;

        case 3:
        {
            // The new child carries a hostile pitch value and a grandchild of its own, so a
            // snapshot-named or unnamed element can appear at any depth.
            auto* child = element->createNewChildElement (r.nextBool() ? "snap9" : "unknown");
            child->setAttribute ("blk1_pitch_stp1", hostileValues[r.nextInt ((int) std::size (hostileValues))]);
            child->createNewChildElement ("deeper")->setAttribute ("x", 1);
            break;
        }

        case 4:
            // A block's contents can turn up under another block's name, or the root can lose its
            // tag.
            element->setTagName (r.nextBool() ? "seqblk" + juce::String (1 + r.nextInt (8)) : juce::String ("grx2"));
            break;

        case 5:
            // Adds a base64-prefixed twin of a parameter's name next to an attribute holding a
            // random integer.
            element->setAttribute ("base64:blk1_seqsize", "3.AAAA");
            element->setAttribute ("unknown_attribute", r.nextInt());
            break;

        default:
            // nextDouble () - 0.5 lies in [-0.5, 0.5) and is scaled by 10^0 to 10^39; e.g. 0.3 ×
            // 10^12 gives 3e11, far past any parameter range.
            if (numAttributes > 0)
                element->setAttribute (element->getAttributeName (r.nextInt (numAttributes)),
                                       (r.nextDouble() - 0.5) * std::pow (10.0, r.nextInt (40)));
            break;
    }
}

// Damage to the text itself: cut, overwritten, repeated or wrapped in a DTD.
juce::String mutateText (const juce::String& text, juce::Random& r)
{
    const auto length = text.length();
    // at lies in [0, length), or is 0 for an empty text, since nextInt needs a positive bound.
    const auto at = r.nextInt (juce::jmax (1, length));

    switch (r.nextInt (5))
    {
        // Cuts the text at any point, mid-tag or mid-value.
        case 0: return text.substring (0, at);

        case 1:
        {
            auto damaged = text;
            // Eight characters with meaning in XML, a space and two plain ones; nextInt (11) never
            // picks the terminating zero.
            const char replacements[] = "<>\"'&/=; x9";

            for (int i = 0; i < 1 + r.nextInt (8); ++i)
            {
                // Each replacement swaps one character for one, so the text keeps its length and
                // positions drawn from the original length stay in range.
                const auto pos = r.nextInt (juce::jmax (1, length));
                damaged = damaged.replaceSection (
                    pos, 1, juce::String::charToString ((juce::juce_wchar) replacements[r.nextInt (11)]));
            }

            return damaged;
        }

        // Repeats the slice from at / 2 to at right after itself; at = 10 copies characters 5 to 9
        // again, giving duplicated attributes or half-open tags.
        case 2: return text.substring (0, at) + text.substring (at / 2, at) + text.substring (at);

        case 3:
            // Replaces everything up to the first "?>" with a DTD whose entity refers to itself.
            return "<?xml version=\"1.0\"?><!DOCTYPE VUVEDO2 [<!ENTITY a \"&a;&a;\">]>"
                + text.fromFirstOccurrenceOf ("?>", false, false);

        // Adds to the root tag a reference to an undeclared entity and a character reference past
        // the last Unicode code point.
        default: return text.replace ("<VUVEDO2", "<VUVEDO2 presetName=\"&a;\" x=\"&#x110000;\"");
    }
}

juce::MemoryBlock mutateBinary (juce::MemoryBlock data, juce::Random& r)
{
    // The block comes in by value, so the caller's data stays as it was until the caller assigns
    // the result.
    auto* bytes = static_cast<juce::uint8*> (data.getData());

    switch (r.nextInt (4))
    {
        case 0: // a byte count that is wrong, negative or far too large
        {
            // writeInt stored the count little-endian at bytes 4 to 7; this overwrites it byte by
            // byte with any 32-bit value, negative when read back as an int.
            const auto count = (juce::uint32) r.nextInt();
            for (int b = 0; b < 4; ++b)
                bytes[4 + b] = (juce::uint8) (count >> (8 * b));
            break;
        }

        case 1: // bytes that are no UTF-8
            // Offsets from 8 on keep the header and count intact; bytes 0x80 to 0xFF land without
            // the neighbours UTF-8 needs around them.
            for (int i = 0; i < 1 + r.nextInt (8); ++i)
                bytes[8 + r.nextInt ((int) data.getSize() - 8)] = (juce::uint8) (0x80 + r.nextInt (128));
            break;

        // The new size runs from 0 to one byte short of the old, so the cut can fall inside the
        // header.
        case 2: data.setSize ((size_t) r.nextInt ((int) data.getSize())); break;

        // XOR with 1 to 255 is never zero, so one of the first four bytes, the header word, always
        // changes.
        default: bytes[r.nextInt (4)] ^= (juce::uint8) (1 + r.nextInt (255)); break;
    }

    return data;
}

// Checks what every load must leave, whatever it read: snapshots shown as current, each parameter
// finite and inside its profile range, every UI state value finite, those named rndrange* or
// *scrollpos within 0 to 1, the MIDI channel within 0 to 15, and the MidiBc switch as held.
testing::AssertionResult isConsistent (Vuvedo2AudioProcessor& p, const juce::ValueTree& heldMidiBc)
{
    if (auto shown = showsCurrentSnapshots (p); ! shown)
        return shown;

    for (int index = 0; index < OrvValueTreeHandler::numParams; ++index)
    {
        const auto range = p.getParamProfile().getValRange (index);
        const auto value = paramValue (p, index);

        if (! std::isfinite (value) || value < range.start || value > range.end)
            return testing::AssertionFailure() << "parameter " << p.getParamIds()[index] << " = " << value;
    }

    const auto uiState = p.getUiStateTree();

    for (int i = 0; i < uiState.getNumProperties(); ++i)
    {
        const auto name = uiState.getPropertyName (i);
        const auto value = (double) uiState.getProperty (name);
        const auto isFraction = name.toString().startsWith ("rndrange") || name.toString().endsWith ("scrollpos");

        if (! std::isfinite (value) || (isFraction && (value < 0.0 || value > 1.0)))
            return testing::AssertionFailure() << "uistate " << name.toString() << " = " << value;
    }

    if (! juce::isPositiveAndBelow ((int) uiState.getProperty ("midich"), 16))
        return testing::AssertionFailure() << "midich " << uiState.getProperty ("midich").toString();

    // ValueTree's == compares identity, so the processor must keep the very MidiBc tree it had
    // before any load, and the audio side's atomic switch must agree with that tree's midibc
    // property.
    if (! (p.getMidiBcTree() == heldMidiBc)
        || p.getMidiTrigData().midiBcOn.load() != ((int) heldMidiBc.getProperty ("midibc") > 0))
        return testing::AssertionFailure() << "MidiBc switch";

    return testing::AssertionSuccess();
}
} // namespace

TEST (StateFuzz, MutatedStatesNeverCrashAndLeaveAConsistentState)
{
    Vuvedo2AudioProcessor source;
    // The valid document every seed starts from.
    varyEverything (source, 31);
    const auto valid = source.getXmlStateForSaveingPreset();

    Vuvedo2AudioProcessor p;
    // Taken once, before any load, for isConsistent's identity check.
    const auto heldMidiBc = p.getMidiBcTree();
    constexpr int iterations = 160;

    for (int seed = 1; seed <= iterations; ++seed)
    {
        SCOPED_TRACE ("seed " + std::to_string (seed));
        // One Random per seed, so a failing seed replays on its own.
        juce::Random r (seed);

        auto element = valid;
        // The bound is drawn again on each pass, like the ones inside mutateElement.
        for (int i = 0; i < 1 + r.nextInt (6); ++i)
            mutateElement (element, r);

        auto text = element.toString (juce::XmlElement::TextFormat().singleLine());
        if (r.nextInt (3) == 0)
            text = mutateText (text, r);

        const auto before = stateText (p);
        auto refused = false;

        // Half the seeds take the text reader and half the binary one; either way the reader is
        // first asked whether it refuses the document, then the processor loads it.
        if (r.nextBool())
        {
            refused = OrvStateXml::fromText (text) == nullptr;
            p.setStateFromText (text);
        }
        else
        {
            auto data = toBinary (text);
            if (r.nextInt (4) == 0)
                data = mutateBinary (data, r);

            refused = OrvStateXml::fromBinary (data.getData(), (int) data.getSize()) == nullptr;
            p.setStateInformation (data.getData(), (int) data.getSize());
        }

        // A refusal must leave everything as it was; an accepted document may change the state but
        // must still pass isConsistent.
        if (refused)
        {
            ASSERT_EQ (stateText (p), before) << "a refused state changed something";
        }

        ASSERT_TRUE (isConsistent (p, heldMidiBc));

        // Four times in 160 seeds, queued messages are run and the state is checked again, so work
        // posted by the load is covered too.
        if (seed % 40 == 0)
        {
            pumpMessages (20);
            ASSERT_TRUE (isConsistent (p, heldMidiBc));

            // What the repaired state shows is what it saves: a fresh instance restores it exactly.
            Vuvedo2AudioProcessor restored;
            // hostState gives the block a host would store for p.
            const auto data = hostState (p);
            restored.setStateInformation (data.getData(), (int) data.getSize());
            ASSERT_EQ (stateText (restored), stateText (p));
        }
    }
}

// Each hostile form at two sizes beyond the readers' limits, the second ten times the first: refusing it
// makes no more heap allocations at the larger size, so the readers stop at a limit instead of working
// through the document. (A form that made them expand without end would hang and meet CTest's timeout.)
TEST (StateFuzz, HostileDocumentsAreRefusedWithoutWorkThatGrowsWithThem)
{
    // The root plus depth nested elements, depth + 1 levels in all.
    const auto nest = [] (int depth)
    {
        return "<VUVEDO2>" + juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth)
            + "</VUVEDO2>";
    };

    // One root element with attributes a0 to a(attributes - 1).
    const auto wide = [] (int attributes)
    {
        juce::MemoryOutputStream text;
        text << "<VUVEDO2";
        for (int i = 0; i < attributes; ++i)
            text << " a" << i << "=\"1\"";
        text << "/>";
        return text.toString();
    };

    // Entity a holds ten characters and each of b to k holds ten references to the one before, so
    // &k; stands for 10 × 10^10 = 10^11 characters in a document of a few hundred.
    juce::String laughs ("<?xml version=\"1.0\"?><!DOCTYPE VUVEDO2 [<!ENTITY a \"aaaaaaaaaa\">");
    for (char c = 'b'; c <= 'k'; ++c)
        laughs << "<!ENTITY " << juce::String::charToString (c) << " \""
               << juce::String::repeatedString ("&" + juce::String::charToString (c - 1) + ";", 10) << "\">";
    laughs << "]><VUVEDO2 presetName=\"&k;\"/>";

    // Only the last four forms grow with n; the rest give the same text at both sizes. nest
    // (maxDepth) is one level deeper than the nesting the acceptance test below passes.
    const std::function<juce::String (int)> forms[] = {
        [&] (int) { return laughs; },
        [] (int) { return "<!DOCTYPE VUVEDO2 [<!ENTITY a \"&a;\">]><VUVEDO2 presetName=\"&a;\" global_swg=\"2\"/>"; },
        [] (int) { return "<!DOCTYPE VUVEDO2 SYSTEM \"file:///etc/passwd\"><VUVEDO2 presetName=\"&x;\"/>"; },
        [] (int) { return "<VUVEDO2 presetName=\"&x\" global_swg=\";2\"/>"; },
        [] (int) { return "<VUVEDO2 presetName=\"&unknown;\"/>"; },
        [] (int) { return "<VUVEDO2 presetName=\"&#x110000;\"/>"; },
        [] (int) { return "<VUVEDO2 presetName=\"&#99999999999999;\"/>"; },
        [] (int) { return "<VUVEDO2><![CDATA[<VUVEDO2 global_swg=\"2\"/>]]></VUVEDO2>"; },
        [] (int) { return "<VUVEDO2>text</VUVEDO2>"; },
        [] (int) { return "<VUVEDO2 global_swg=\"2\"><seqblk1 <!-- --> /></VUVEDO2>"; },
        [&] (int) { return nest (OrvStateXml::maxDepth); },
        [&] (int n) { return nest (30000 * n); },
        [&] (int n) { return wide (20000 * n); },
        [] (int n) { return "<VUVEDO2>" + juce::String::repeatedString ("<snap1/>", 20000 * n) + "</VUVEDO2>"; },
        [] (int n)
        { return juce::String::repeatedString (" ", OrvStateXml::maxTextBytes + n) + "<VUVEDO2 global_swg=\"2\"/>"; },
    };

    Vuvedo2AudioProcessor p;
    p.timerCallback (Vuvedo2AudioProcessor::firstStateLoadTimer);
    // A name of its own, so any form whose presetName got through would show in the state text.
    p.getPresetNameValue().setValue ("kept");
    const auto before = stateText (p);

    // Both readers, the host's binary form and the clipboard's text; gives the allocations they made.
    const auto refuse = [&p] (const juce::String& document)
    {
        // Built before the counter's scope opens, so only the readers' allocations are counted.
        const auto data = toBinary (document);
        const ScopedAllocationCounter allocations;
        p.setStateFromText (document);
        p.setStateInformation (data.getData(), (int) data.getSize());
        return allocations.getCount();
    };

    for (const auto& form : forms)
    {
        const auto small = form (1);
        const auto large = form (10);
        SCOPED_TRACE (small.substring (0, 60).toStdString());
        // isSafeToParse is the pre-check, and both sizes must fail it.
        EXPECT_FALSE (OrvStateXml::isSafeToParse (small));
        EXPECT_FALSE (OrvStateXml::isSafeToParse (large));

        // Names read once stay pooled, so the allocations are counted from the second time on.
        refuse (small);
        refuse (large);
        const auto atSmall = refuse (small);
        const auto atLarge = refuse (large);

        // Where allocations cannot be counted the comparison is skipped; the state check still
        // runs.
        if (ScopedAllocationCounter::isAvailable())
        {
            EXPECT_LE (atLarge, atSmall) << "ten times the document, more work to refuse it";
        }

        // Each form, refused four times over both readers, must leave the state as it was.
        EXPECT_EQ (stateText (p), before);
    }
}

TEST (StateFuzz, SessionTextWithinTheLimitsIsAccepted)
{
    Vuvedo2AudioProcessor source;
    varyEverything (source, 32);
    const auto text = stateText (source);

    // maxDepth - 1 nested elements plus the root, one level fewer than the refused nest
    // (maxDepth).
    const auto nested = "<VUVEDO2>" + juce::String::repeatedString ("<a>", OrvStateXml::maxDepth - 1)
        + juce::String::repeatedString ("</a>", OrvStateXml::maxDepth - 1) + "</VUVEDO2>";

    // A comment and a processing instruction before the root with CRLF line ends, entity and
    // character references in a value, and the deepest nesting allowed.
    for (const auto& document :
         { text, text.replace ("<VUVEDO2", "<!-- kept by hand -->\r\n<?note x?>\r\n<VUVEDO2"),
           text.replace ("presetName=\"Varied 32\"", "presetName=\"A &amp; B &#x263A; &#65;\""), nested })
        EXPECT_TRUE (OrvStateXml::isSafeToParse (document)) << document.substring (0, 80);

    Vuvedo2AudioProcessor p;
    // Loading shows that the reader decodes &amp; into the name and not only that the pre-check
    // passes.
    p.setStateFromText (text.replace ("presetName=\"Varied 32\"", "presetName=\"A &amp; B\""));
    EXPECT_EQ (p.getPresetNameValue().toString(), "A & B");
    EXPECT_TRUE (showsCurrentSnapshots (p));
}
