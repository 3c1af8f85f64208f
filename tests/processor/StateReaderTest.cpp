/*
 * Compares the processor's own XML reader with JUCE's parser. readsAsJuce parses a text both ways
 * and requires equal elements once JUCE's result keeps only the first attribute of each name, read
 * both with and without a name table. The tests run it over the forms a session uses, over
 * thousands of randomly damaged texts and over comment and processing-instruction ends. They then
 * check that elements give the trees ValueTree::fromXml gives, and that every load path keeps the
 * first of two attributes of one name.
 */
#include "processor/OrvStateElement.h"
#include "processor/OrvStateXml.h"
#include "processor/PluginProcessor.h"
#include "support/SessionFixtures.h"

#include <gtest/gtest.h>

using namespace SessionFixtures;

namespace
{
// JUCE's element with the later of two attributes of one name left out, as the reader keeps them.
std::unique_ptr<juce::XmlElement> firstOfEachName (const juce::XmlElement& xml)
{
    // Text children are rebuilt as text elements so the comparison still sees them.
    if (xml.isTextElement())
        return std::unique_ptr<juce::XmlElement> (juce::XmlElement::createTextElement (xml.getText()));

    auto copy = std::make_unique<juce::XmlElement> (xml.getTagName());

    // setAttribute would replace a value already set, so a name already copied is skipped and the
    // first value stays.
    for (int i = 0; i < xml.getNumAttributes(); ++i)
        if (! copy->hasAttribute (xml.getAttributeName (i)))
            copy->setAttribute (xml.getAttributeName (i), xml.getAttributeValue (i));

    for (const auto* child : xml.getChildIterator())
        copy->addChildElement (firstOfEachName (*child).release());

    return copy;
}

// Some of the names smallSession uses; readsAsJuce reads with this table and without one, and the
// result must not depend on it.
const OrvStateXml::NameTable someNames ({ "presetName", "a", "blk1_pitch_stp1", "snap1" });

// The reader accepts the text and reads what JUCE's parser reads, with or without a name table.
testing::AssertionResult readsAsJuce (const juce::String& text)
{
    const auto theirs = juce::parseXML (text);

    if (theirs == nullptr)
        return testing::AssertionFailure() << "JUCE refuses it";

    const auto expected = firstOfEachName (*theirs);

    // The null entry reads without a table.
    for (const auto* names : { (const OrvStateXml::NameTable*) nullptr, &someNames })
    {
        const auto ours = OrvStateXml::elementFromText (text, names);

        if (! ours)
            return testing::AssertionFailure() << "refused";

        // With false, isEquivalentTo also compares attribute order, so the reader must keep the
        // document's order.
        if (! ours->toXml()->isEquivalentTo (expected.get(), false))
            return testing::AssertionFailure() << "read as " << ours->toXml()->toString().toStdString();
    }

    return testing::AssertionSuccess();
}

juce::String smallSession()
{
    // Both quote styles, entity and character references, a comment, a processing instruction,
    // nested snapshots and one attribute name used at two levels.
    return "<?xml version=\"1.0\"?>\n<VUVEDO2 presetName=\"A &amp; B\" a=\"1\" blk1_pitch_stp1='2'>"
           "<seqblk1><snap1 blk1_pitch_stp1=\"3\" b=\"x&#65;\"/><snap2/></seqblk1><!-- c --><bc c=\"4\"/>"
           "<?pi ?></VUVEDO2>";
}
} // namespace

TEST (StateReader, ReadsTheFormsASessionUsesAsJuceReadsThem)
{
    Vuvedo2AudioProcessor source;
    varyEverything (source, 41);

    // Besides the varied session: a prolog with CRLF and whitespace around '=', every predefined
    // entity and numeric references up to a code past the BMP and &#0;, quotes and angle brackets
    // inside values, raw UTF-8, attributes without a space between them, spaces before '>',
    // duplicated names, text after the root and "-->" inside a value.
    const juce::String documents[] = {
        stateText (source),
        smallSession(),
        "<VUVEDO2/>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- c --><?pi x?>\n<VUVEDO2 a=\"1\" b='2'\tc =\r\n \"3\"/>",
        "<VUVEDO2 a=\"&amp;&lt;&gt;&quot;&apos;\" b=\"x&#65;y&#x263a;z&#x1F600;&#0065;\" c=\"a&#0;b\"/>",
        "<VUVEDO2 d='say \"hi\"' e=\"it's\" f=\"a<b>c\r\nd\" g=\"\"/>",
        juce::String::fromUTF8 ("<VUVEDO2 presetName=\"W\xc3\xbcrfel \xe2\x82\xac\"/>"),
        "<VUVEDO2 a=\"1\"b=\"2\"/>",
        "<VUVEDO2 a=\"1\" ><x></x ><y/></VUVEDO2 >",
        "<VUVEDO2 a=\"1\" b=\"2\" a=\"3\"><c a=\"4\" a=\"5\" d=\"6\"/></VUVEDO2>",
        "<VUVEDO2/> trailing <junk",
        "<VUVEDO2 x=\"-->\"/><!-- -->",
    };

    for (const auto& document : documents)
        EXPECT_TRUE (readsAsJuce (document)) << document.substring (0, 120);
}

// Damaged text is either refused or read as JUCE reads it: what the reader checked is what loads.
TEST (StateReader, DamagedTextIsRefusedOrReadAsJuceReadsIt)
{
    const auto text = smallSession();
    const char replacements[] = "<>\"'&/=;!-?# x9";
    int accepted = 0;

    for (int seed = 1; seed <= 3000; ++seed)
    {
        juce::Random r (seed);
        auto damaged = text;

        // Each edit replaces 0 to 2 characters at a random position with one character, so a
        // zero-length section inserts; the "- 1" leaves out the array's terminating zero, and the
        // edit count's bound is drawn again on each pass.
        for (int i = 0; i < 1 + r.nextInt (3); ++i)
            damaged = damaged.replaceSection (
                r.nextInt (damaged.length()), r.nextInt (3),
                juce::String::charToString (
                    (juce::juce_wchar) replacements[r.nextInt ((int) std::size (replacements) - 1)]));

        // Only accepted texts are compared; a refusal is allowed.
        if (OrvStateXml::elementFromText (damaged))
        {
            ++accepted;
            ASSERT_TRUE (readsAsJuce (damaged)) << "seed " << seed << ": " << damaged;
        }
    }

    // More than 100 acceptances keep the comparison from passing on refusals alone.
    EXPECT_GT (accepted, 100);
}

// JUCE looks for a comment's or a processing instruction's end only past its opening; a reader
// that looked from the '<' let a value hide elements JUCE then parsed, nested without limit.
TEST (StateReader, MarkupEndsAreSoughtPastTheOpeningAsJuceDoes)
{
    // 300000 levels, far past any depth limit.
    const auto deep = juce::String::repeatedString ("<a>", 300000);

    // Sought from the '<', "?>" is found at index 1 and the deep run hides inside the value; JUCE,
    // searching past "<?", ends the instruction inside the value and parses the run as elements,
    // so the reader must refuse both documents.
    for (const auto& document :
         { "<?><VUVEDO2 presetName=\"?>" + deep + "\"/>", "<!--><VUVEDO2 presetName=\"-->" + deep + "\"/>" })
    {
        EXPECT_FALSE (OrvStateXml::isSafeToParse (document));
        EXPECT_EQ (OrvStateXml::fromText (document), nullptr);
    }

    // Past "<?" the first "?>" is the second one in the text, so the root follows it and both
    // readers agree.
    EXPECT_TRUE (readsAsJuce ("<?>?><VUVEDO2/>"));
    EXPECT_TRUE (readsAsJuce ("<!-->--><VUVEDO2/>"));
}

TEST (StateReader, ElementsGiveTheTreesValueTreeReadsFromTheSameXml)
{
    // A number, a binary block holding a zero byte, a child whose property has '&' in it and an
    // empty child.
    juce::ValueTree tree ("seqblk1");
    tree.setProperty ("blk1_seqsize", 3.0, nullptr);
    tree.setProperty ("data", juce::var (juce::MemoryBlock ("abc\0d", 5)), nullptr);
    juce::ValueTree snap ("snap1");
    snap.setProperty ("name", "A & B", nullptr);
    tree.appendChild (snap, nullptr);
    tree.appendChild (juce::ValueTree ("snap2"), nullptr);

    auto xml = tree.createXml();
    // A base64: prefix over a value that is not base64, which both readers must handle as
    // ValueTree::fromXml does.
    xml->setAttribute ("base64:notbase64", "%%");
    const auto expected = juce::ValueTree::fromXml (*xml);

    // An element built from JUCE's XmlElement gives the same tree.
    EXPECT_TRUE (OrvStateElement::fromXml (*xml).toValueTree().isEquivalentTo (expected));

    // So does one read back from the serialized text.
    const auto read = OrvStateXml::elementFromText (xml->toString());
    ASSERT_TRUE (read);
    EXPECT_TRUE (read->toValueTree().isEquivalentTo (expected));
}

// Of two attributes of one name the first counts, as JUCE's look-up finds it, on every way in.
TEST (StateReader, TheFirstOfTwoAttributesOfOneNameCountsOnEveryPath)
{
    // Every value is given twice with a different second value: the name, a parameter, the MidiBc
    // switch and a snapshot pitch.
    const juce::String text = "<VUVEDO2 presetName=\"first\" global_swg=\"0.25\" presetName=\"second\" "
                              "global_swg=\"0.75\"><MidiBc midibc=\"1\" midibc=\"0\"/><seqblk1><snap1 "
                              "blk1_pitch_stp1=\"3\" blk1_pitch_stp1=\"5\"/></seqblk1></VUVEDO2>";
    // The binary layout the readers take: header word, UTF-8 byte count, text, terminating zero.
    const auto binary = [&text]
    {
        juce::MemoryBlock data;
        juce::MemoryOutputStream out (data, false);
        out.writeInt ((int) OrvStateXml::binaryMagic);
        out.writeInt ((int) text.getNumBytesAsUTF8());
        out << text;
        out.writeByte (0);
        out.flush();
        return data;
    }();

    // setStateInformation returns nothing, so its path reports true and is judged by the
    // expectations alone.
    const std::function<bool (Vuvedo2AudioProcessor&)> paths[] = {
        [&] (auto& p)
        {
            p.setStateInformation (binary.getData(), (int) binary.getSize());
            return true;
        },
        [&] (auto& p) { return p.setStateFromText (text); },
        [&] (auto& p) { return p.loadStateFromXML (juce::parseXML (text).get()); },
        [&] (auto& p)
        {
            // With false the stream reads the text's buffer without copying it; text outlives the
            // stream.
            juce::MemoryInputStream stream (text.toRawUTF8(), text.getNumBytesAsUTF8(), false);
            // The stream reader checks the root against the tag the processor expects.
            const auto element = OrvStateXml::sessionFromStream (stream, p.getStateRootTag());
            return element && p.loadStateFromElement (*element);
        },
    };

    for (size_t path = 0; path < std::size (paths); ++path)
    {
        SCOPED_TRACE ("path " + std::to_string (path));
        Vuvedo2AudioProcessor p;
        // Set to 0 first, so a 1 afterwards can only come from the document's first midibc.
        p.getMidiBcTree().setProperty ("midibc", 0, nullptr);

        ASSERT_TRUE (paths[path](p));
        EXPECT_EQ (p.getPresetNameValue().toString(), "first");
        EXPECT_FLOAT_EQ (paramValue (p, indexOf (p, "global_swg")), 0.25f);
        EXPECT_EQ ((int) p.getMidiBcTree().getProperty ("midibc"), 1);
        // Snapshot 1's first pitch must be 3, the first of the two blk1_pitch_stp1 values.
        EXPECT_EQ (p.getBlkData (0).snapshots[0].pitch[0].get(), 3);
    }
}
