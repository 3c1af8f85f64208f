/*
 * Feeds values straight into the three scope displays and checks where their trace, step and sweep
 * band end up. It then checks, on the full page, which scopes are bound to the processor's display
 * sources. ScopeStand puts one scope in a parent of the given size. After each assignment it calls
 * valueChanged itself, so every value is handled at once rather than through an asynchronous Value
 * callback.
 */
#include "pages/modulation/ModPageFixture.h"

namespace
{
template <typename Scope>
struct ScopeStand
{
    explicit ScopeStand (int width = 300, int height = 100)
    {
        parent.addAndMakeVisible (scope);
        parent.setBounds (0, 0, width, height);
        scope.setBounds (0, 0, width, height);
    }

    void feed (std::initializer_list<float> values)
    {
        for (const auto v : values)
        {
            source = v;
            // Called directly, so the scope has handled the value when feed returns.
            scope.valueChanged (source);
        }
    }

    void feedSteps (int count, float v = 0.5f)
    {
        for (int i = 0; i < count; ++i)
            feed ({ v });
    }

    juce::Point<float> lastPoint() const { return scope.getTrace().getCurrentPosition(); }

    juce::Component parent;
    Scope scope;
    juce::Value source;
};
} // namespace

TEST (ModScope, LfoSweepRunsOverTheDrawingAreaAtTheWorkedFigures)
{
    ScopeStand<OrvLFO2_WaveDispPanel> stand;
    // At 300 by 100 the drawing area leaves 15 pixels at each side and 9 above and below, giving
    // 270 by 82.
    EXPECT_EQ (stand.scope.getDrawingArea(), juce::Rectangle<float> (15.0f, 9.0f, 270.0f, 82.0f));
    EXPECT_FLOAT_EQ (stand.scope.getStrokeThickness(), 2.0f);

    // Three values leave the trace empty; the fourth brings the redraw, which for a newly sized
    // scope starts at x 15.
    stand.feedSteps (3);
    EXPECT_TRUE (stand.scope.getTrace().isEmpty()) << "four values make a redraw";
    stand.feedSteps (1);
    EXPECT_EQ (stand.scope.getTrace().getBounds().getX(), 15.0f) << "a resized scope starts at step 0";

    stand.feedSteps (60);
    EXPECT_EQ (stand.scope.getStep(), 63);
    // After 64 values the step is 63, so the last point lies at 15 + 270 × 63 / 128 ≈ 147.9. The
    // band, 129 wide, centres at 300 × 63 / 128 measured across the full width.
    EXPECT_FLOAT_EQ (stand.lastPoint().x, 15.0f + 270.0f * 63.0f / 128.0f);
    EXPECT_FLOAT_EQ (stand.scope.getBand().getWidth(), 129.0f);
    EXPECT_FLOAT_EQ (stand.scope.getBand().getCentreX(), 300.0f * 63.0f / 128.0f);

    stand.feedSteps (64);
    EXPECT_EQ (stand.scope.getStep(), 127);
    // 128 values reach step 127; four more wrap the sweep to step 1 and begin a fresh trace.
    stand.feedSteps (4);
    EXPECT_EQ (stand.scope.getStep(), 1) << "the sweep wraps after step 129";
    EXPECT_FLOAT_EQ (stand.scope.getTrace().getBounds().getX(), 15.0f) << "and starts a new trace";
}

TEST (ModScope, ValuesOutsideTheRangeAndNaNAreDrawnAtTheEdges)
{
    ScopeStand<OrvSah_WaveDispPanel> stand;
    // Each pair is a value and its expected y. Above 1 and NaN go to the top edge at 9, below 0 to
    // the bottom at 9 + 82 = 91, and 0.5 to the middle at 9 + 41 = 50.
    const std::pair<float, float> cases[] = { { 1.2f, 9.0f }, { -0.3f, 91.0f }, { std::nanf (""), 9.0f },
                                              { 0.5f, 50.0f } };

    for (const auto& [value, y] : cases)
    {
        stand.feed ({ value });
        EXPECT_NEAR (stand.scope.getTrace().getBounds().getY() + stand.scope.getTrace().getBounds().getHeight(),
                     juce::jmax (y, stand.scope.getTrace().getBounds().getBottom()), 8.0f);
        EXPECT_FLOAT_EQ (stand.lastPoint().y, y) << value;
    }
}

TEST (ModScope, SampleAndHoldRedrawsForEveryValue)
{
    // Unlike the LFO scope, a single value is enough for a redraw, giving steps 0 and then 1.
    ScopeStand<OrvSah_WaveDispPanel> stand;
    stand.feed ({ 0.2f });
    EXPECT_EQ (stand.scope.getStep(), 0);
    stand.feed ({ 0.7f });
    EXPECT_EQ (stand.scope.getStep(), 1);
}

TEST (ModScope, ProbabilityScopeKeepsItsSweepOnResizeAndHasItsOwnMargins)
{
    ScopeStand<OrvProbLFO_WaveDispPanel> stand;
    // This scope keeps 11 pixels above and below, so at height 100 its area runs from 11 to 89.
    EXPECT_EQ (stand.scope.getDrawingArea().getY(), 11.0f);
    EXPECT_EQ (stand.scope.getDrawingArea().getBottom(), 89.0f);

    stand.feedSteps (4);
    EXPECT_EQ (stand.scope.getStep(), 4) << "its first sweep begins at step 1";
    // After the resize to 200 by 80 the area is x 10, 180 wide, so step 128 lands at 190. The
    // first point, step 1 of the old area, stays at 15 + 270 / 128.
    stand.scope.setBounds (0, 0, 200, 80);
    stand.feedSteps (124);
    EXPECT_EQ (stand.scope.getStep(), 128);
    EXPECT_FLOAT_EQ (stand.lastPoint().x, 10.0f + 180.0f) << "new points take the new drawing area";
    EXPECT_NEAR (stand.scope.getTrace().getBounds().getX(), 15.0f + 270.0f / 128.0f, 0.1f)
        << "points drawn before the resize keep their place";
}

TEST (ModScope, HidingDropsQueuedValuesAndRestartsTheSweep)
{
    ScopeStand<OrvLFO2_WaveDispPanel> stand;
    // Eight values draw up to step 7. Three more wait for a fourth, and disabling the parent drops
    // them, so one further value still leaves step 7.
    stand.feedSteps (8);
    stand.feedSteps (3);
    stand.parent.setEnabled (false);
    stand.feedSteps (1);
    EXPECT_EQ (stand.scope.getStep(), 7);

    stand.parent.setEnabled (true);
    // Once it is enabled again, four values give steps 0 to 3 on a trace that starts again at x
    // 15.
    stand.feedSteps (4);
    EXPECT_EQ (stand.scope.getStep(), 3) << "the first value drawn is step 0 again";
    EXPECT_FLOAT_EQ (stand.scope.getTrace().getBounds().getX(), 15.0f);
}

class ModScopeBinding : public ModPageFixture
{
};

TEST_F (ModScopeBinding, OnlyTheCurrentKindsScopeIsBoundWhenThePageIsShown)
{
    // Slot 1, whose ids begin mod2, is set to kind 4, the S&H page, before the page is built.
    setValue ("mod2_activeeng", 4.0f);
    build();
    page->updateTabState();
    page->tabIndexIsChanged();

    // The hub's display source for a slot, always taken with second index 0.
    const auto source = [this] (int slot) { return hub.getModDisplaySrc (slot, 0); };
    EXPECT_TRUE (page->getSlotPanel (0).getLfoPage().getScope().getDisplayValue().refersToSameSourceAs (source (0)));
    EXPECT_TRUE (page->getSlotPanel (1).getSahPage().getScope().getDisplayValue().refersToSameSourceAs (source (1)));
    EXPECT_FALSE (page->getSlotPanel (1).getLfoPage().getScope().getDisplayValue().refersToSameSourceAs (source (1)));
    // Slot 2 is on the second slot tab, which is not shown here.
    EXPECT_FALSE (page->getSlotPanel (2).getLfoPage().getScope().getDisplayValue().refersToSameSourceAs (source (2)))
        << "the hidden tab binds nothing";
}

TEST_F (ModScopeBinding, DelayedSelfBindingIsSafeWhenTheScopeIsGoneFirst)
{
    // The first page is destroyed straight after it is built, while its binding is still pending.
    // The scope of the second page must still be bound once messages have run.
    build();
    page.reset();
    build();
    auto& scope = page->getSlotPanel (0).getLfoPage().getScope();
    EXPECT_TRUE (pumpMessagesUntil (
        [&] { return scope.getDisplayValue().refersToSameSourceAs (hub.getModDisplaySrc (0, 0)); }));
}
