#include "pages/modulation/OrvGRX_PointTree.h"
#include "pages/modulation/OrvMod2_UnitPanelMain.h"
#include "pages/modulation/VuvEDO2_ModPanelMain.h"
#include "support/EditorFixture.h"

namespace
{
OrvGRX_PointList drawingOfSlot (int slot)
{
    const auto level = 0.2f * (float) (slot + 1);
    return { { 0.0f, level, true }, { 0.3f + 0.1f * (float) slot, 1.0f - level, false }, { 0.9f, 0.5f, true } };
}

OrvMod2_GrxPanel& envelopePage (VuvEDO2_MainPanel& main, int slot)
{
    return dynamic_cast<OrvMod2_GrxPanel&> (main.getModPage().getSlotPanel (slot).getPage (3));
}
}

// A host restore while the editor is open reaches all four envelope pages once they have been shown, also
// those whose tabs are no longer current, and no later repaint hands an older drawing back over it, not even
// one edited just before the restore.
TEST_F (EditorFixture, RestoredEnvelopesReachEveryPageAndStay)
{
    auto& modPage = mainPanel().getModPage();
    mainPanel().setTabIndex (1);

    for (int slot = 0; slot < 4; ++slot)
    {
        modPage.getSlotTabs().setCurrentTabIndex (slot / 2);
        modPage.getSlotPanel (slot).getKindTabs().setCurrentTabIndex (3);
        ASSERT_NE (envelopePage (mainPanel(), slot).getHub(), nullptr) << slot;
    }

    modPage.getSlotPanel (3).getKindTabs().setCurrentTabIndex (0);
    mainPanel().setTabIndex (0);

    Vuvedo2AudioProcessor source;

    for (int slot = 0; slot < 4; ++slot)
        source.getGrxData (slot).pointTree = OrvGRX_PointTree::toTree (drawingOfSlot (slot), slot + 1);

    juce::MemoryBlock state;
    source.getStateInformation (state);

    envelopePage (mainPanel(), 0).getEnvPanel().getField().loadPoints ({ { 0.5f, 0.5f, true } });
    processor.setStateInformation (state.getData(), (int) state.getSize());

    const auto allShown = [&]
    {
        for (int slot = 0; slot < 4; ++slot)
            if (envelopePage (mainPanel(), slot).getEnvPanel().getField().getPoints() != drawingOfSlot (slot))
                return false;

        return true;
    };

    ASSERT_TRUE (pumpMessagesUntil (allShown, 20000));

    for (int slot = 0; slot < 4; ++slot)
    {
        auto& field = envelopePage (mainPanel(), slot).getEnvPanel().getField();
        field.repaint();
        field.timerCallback();

        auto& grx = processor.getGrxData (slot);
        const juce::ScopedLock sl (grx.lock);
        EXPECT_EQ (OrvGRX_PointTree::fromTree (grx.pointTree), drawingOfSlot (slot)) << slot;
    }
}
