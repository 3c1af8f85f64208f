/*
 * Drives OrvTransposer on the shared key-map tree and the processor's "transp_tp" parameter. The
 * lit key is the base key from the map's "midimap_tp" property plus the transposition. A pressed
 * key lights at once but writes the parameter only on release, as a single undo step. The fixture
 * counts parameter writes through a listener and puts the stored base back on teardown, because
 * the key map is shared by every test in the process.
 */
#include "PageTestSupport.h"
#include "SettingsSectionFixture.h"
#include "pages/sequencer/OrvTransposer.h"

namespace
{
class Transposer : public SettingsSectionFixture, private juce::AudioProcessorValueTreeState::Listener
{
protected:
    Transposer()
    {
        // storedBase is declared after keyMap, so it has already captured the previous value
        // before this line overwrites it with 60.
        keyMap.setProperty ("midimap_tp", 60, nullptr);
        // The keyboard finds the key under the pointer only in a window.
        hub.addToDesktop (0);
        hub.addAndMakeVisible (panel);
        panel.setBounds (0, 0, 300, 100);
        // Every write to "transp_tp" bumps writes, which lets tests prove that pressing or
        // re-clicking a key writes nothing.
        state().addParameterListener ("transp_tp", this);
    }

    ~Transposer() override
    {
        state().removeParameterListener ("transp_tp", this);
        hub.removeFromDesktop();
        keyMap.setProperty ("midimap_tp", storedBase, nullptr);
    }

    void parameterChanged (const juce::String&, float) override { ++writes; }

    // Presses or releases the key as the pointer on the keyboard does.
    void mouseOnKey (int key, bool down)
    {
        auto& keyboard = panel.getKeyboard();
        // The lower half of a white key, below the black keys.
        const juce::Point<float> at { keyboard.getKeyStartPosition (key) + 0.5f * keyboard.getKeyWidth(),
                                      0.85f * (float) keyboard.getHeight() };
        const auto e = mouseAt (keyboard, at);

        if (down)
            keyboard.mouseDown (e);
        else
            keyboard.mouseUp (e);
    }

    // Lit means note-on on channel 1 in the panel's keyboard state.
    bool lit (int key) { return panel.getKeyboardState().isNoteOn (1, key); }

    // The key map lives in the settings file that every test of this process shares.
    juce::ValueTree keyMap { processor.getMidiMapTree() };
    const juce::var storedBase { keyMap.getProperty ("midimap_tp") };
    juce::Value transposeNote;
    // Declared after transposeNote and keyMap because it takes references to both.
    OrvTransposer panel { transposeNote, keyMap };
    int writes = 0;
};
} // namespace

TEST_F (Transposer, TheLitKeyIsBasePlusTheTransposition)
{
    setParam ("transp_tp", 12.0f);
    panel.setAttachments (state());
    // Base 60 + 12 = 72. The labels read C3 at the base (60) and C5 two octaves up (84).
    EXPECT_TRUE (lit (72));
    EXPECT_EQ (panel.getNoteLabel (0).getText(), "C3");
    EXPECT_EQ (panel.getNoteLabel (2).getText(), "C5");
}

TEST_F (Transposer, AClickedKeyBecomesTheTranspositionOnReleaseAsOneUndoStep)
{
    setParam ("transp_tp", 12.0f);
    panel.setAttachments (state());
    // Pumping first lets the attachment's initial write go through, then writes is zeroed and undo
    // history cleared, so only the click is counted and undone.
    pumpMessages (30);
    writes = 0;
    processor.getUndoManager().clearUndoHistory();

    mouseOnKey (67, true);
    ASSERT_TRUE (lit (67));
    pumpMessages (250);
    EXPECT_EQ (writes, 0) << "holding the key does nothing";
    // While the key is held, both 67 and the old 72 are lit.
    EXPECT_TRUE (lit (72));

    mouseOnKey (67, false);
    ASSERT_TRUE (pumpUntil ([&] { return writes > 0; }));
    // 67 - 60 = 7 is written on release, and a single undo restores 12.
    EXPECT_EQ (param ("transp_tp"), 7.0f);
    EXPECT_TRUE (lit (67));
    EXPECT_FALSE (lit (72));

    processor.getUndoManager().undo();
    EXPECT_EQ (param ("transp_tp"), 12.0f);
}

TEST_F (Transposer, ClickingTheLitKeyWritesNothing)
{
    setParam ("transp_tp", 12.0f);
    panel.setAttachments (state());
    pumpMessages (30);
    writes = 0;

    mouseOnKey (72, true);
    mouseOnKey (72, false);
    ASSERT_TRUE (pumpUntil ([&] { return lit (72); }));
    pumpMessages (120);
    // 72 already equals 60 + 12, so releasing it leaves the parameter alone.
    EXPECT_EQ (writes, 0);
    EXPECT_TRUE (lit (72));
}

TEST_F (Transposer, TheKeyMapMovesAndRelabelsTheKeyboard)
{
    setParam ("transp_tp", 5.0f);
    panel.setAttachments (state());

    // Base 48 gives a range of 48..72 and labels C2, C3 and C4 on 48, 60 and 72. The transposition
    // 5 lights 53.
    keyMap.setProperty ("midimap_tp", 48, nullptr);
    EXPECT_EQ (panel.getKeyboard().getRangeStart(), 48);
    EXPECT_EQ (panel.getKeyboard().getRangeEnd(), 72);
    EXPECT_EQ (panel.getNoteLabel (0).getText(), "C2");
    EXPECT_EQ (panel.getNoteLabel (1).getText(), "C3");
    EXPECT_EQ (panel.getNoteLabel (2).getText(), "C4");
    EXPECT_TRUE (lit (53));
}

TEST_F (Transposer, AKeyMapPastTheKeyRangeDrawsFromSixtyAndStaysStored)
{
    // The keyboard spans base..base + 24, so any base above 103 would end past MIDI note 127. Such
    // bases, and negative ones, are drawn from 60 while the stored value stays as it was.
    for (const auto stored : { 104, 200, -5 })
    {
        keyMap.setProperty ("midimap_tp", stored, nullptr);
        EXPECT_EQ (panel.getBaseKey(), 60) << stored;
        EXPECT_EQ (panel.getKeyboard().getRangeStart(), 60);
        EXPECT_EQ ((int) keyMap.getProperty ("midimap_tp"), stored);
    }

    keyMap.setProperty ("midimap_tp", 103, nullptr);
    EXPECT_EQ (panel.getBaseKey(), 103);
    EXPECT_EQ (panel.getKeyboard().getRangeEnd(), 127);
}

TEST_F (Transposer, AutomationMovesTheLitKeyAndTheTimerSpeedsUp)
{
    panel.setAttachments (state());
    setParam ("transp_tp", 20.0f);
    // 60 + 20 = 80. After the external change the panel's timer runs at 50 ms.
    ASSERT_TRUE (pumpUntil ([&] { return lit (80); }));
    EXPECT_EQ (panel.getTimerInterval(), 50);
}
