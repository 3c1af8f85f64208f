/*
 * Draws a running trace of a modulator slot's output. After a one-second delay the scope binds
 * displayValue to its slot's display source and listens to it. Each change is clamped and queued;
 * once enough values are queued, handleWaveDisp extends the trace path and moves a highlight band,
 * and updateDrawable rebuilds the backdrop and the stroked outline. resized sets the drawing area
 * and stroke width from the Kind fractions; the three scope classes differ only in their Kind
 * values and colours.
 */
#include "pages/modulation/OrvModScopes.h"

#include "editor/OrvEditorHub.h"

#include <cmath>

OrvModScopeBase::OrvModScopeBase (const Kind& kindToUse)
    : kind (kindToUse), backgroundColour (colorTheme->backgroundColour.darker (0.35f))
{
    addAndMakeVisible (backdrop);
    addAndMakeVisible (traceOutline);
    backdrop.setInterceptsMouseClicks (false, false);
    traceOutline.setInterceptsMouseClicks (false, false);
    setInterceptsMouseClicks (false, false);

    // The lookup needs the scope placed under a page and the hub. If the scope is deleted before
    // the delay ends, the SafePointer is null and nothing runs; if the lookup fails it returns
    // early and is not retried here.
    juce::Timer::callAfterDelay (1000,
                                 [safe = juce::Component::SafePointer<OrvModScopeBase> (this)]
                                 {
                                     if (safe != nullptr)
                                         safe->tryToGetDispSrcValue();
                                 });
}

// Removing the listener keeps the shared value from calling into a destroyed scope.
OrvModScopeBase::~OrvModScopeBase() { displayValue.removeListener (this); }

void OrvModScopeBase::tryToGetDispSrcValue()
{
    auto* hub = OrvEditorHub::findHub (*this);
    auto* page = findParentComponentOfClass<OrvMod2_GuiBase>();

    if (hub == nullptr || page == nullptr)
        return;

    displayValue.referTo (hub->getModDisplaySrc (page->getSlotIndex(), 0));
    displayValue.addListener (this);
}

void OrvModScopeBase::valueChanged (juce::Value& value)
{
    // While disabled, incoming values are dropped and the next drawn value starts a fresh trace.
    if (! isEnabled())
    {
        queue.clear();
        restart = true;
        return;
    }

    const auto v = value.getValue();
    // String values are parsed. NaN is kept as it is and anything else is clamped, so 1.4 becomes
    // 1.0.
    const auto parsed = v.isString() ? v.toString().getFloatValue() : (float) v;
    queue.push_back (std::isnan (parsed) ? parsed : juce::jlimit (0.0f, 1.0f, parsed));

    if (queue.size() >= kind.valuesPerDraw)
    {
        handleWaveDisp();
        updateDrawable();
    }
}

void OrvModScopeBase::handleWaveDisp()
{
    auto xf = 0.0f;

    for (const auto v : queue)
    {
        // Past lastStep, or on restart, the trace clears and starts again at the left edge.
        if (++step > lastStep || restart)
        {
            restart = false;
            step = 0;
            trace.clear();
            newSubPath = true;
        }

        // x is step / 128 of the drawing width, so step 64 lands halfway across.
        xf = (float) step * 0.0078125f;
        // A value of 1 draws at the top and 0 at the bottom; NaN is drawn at the top.
        auto fromTop = 1.0f - v;

        if (std::isnan (fromTop))
            fromTop = 0.0f;

        const juce::Point<float> point { drawingArea.getX() + drawingArea.getWidth() * xf,
                                         drawingArea.getY() + drawingArea.getHeight() * fromTop };

        // The first point after a reset starts a new sub-path instead of joining the old one.
        if (std::exchange (newSubPath, false))
            trace.startNewSubPath (point);
        else
            trace.lineTo (point);
    }

    queue.clear();

    // A band 43% of the scope's width, centred on the newest point, fades from nearly transparent
    // at its edges to a bright middle.
    const auto bandWidth = (float) juce::jmax (0, (int) (0.43f * (float) getWidth()));
    const auto centre = xf * (float) getWidth();
    band = { centre - bandWidth * 0.5f, 0.0f, bandWidth, (float) getHeight() };

    bandGradient = juce::ColourGradient (traceColour.withAlpha (0.003f), band.getX(), band.getCentreY(),
                                         traceColour.withAlpha (0.003f), band.getRight(), band.getCentreY(), false);
    bandGradient.addColour (0.5, traceColour.brighter (0.89f));
    traceOutline.setFill (juce::FillType (bandGradient));

    // Rounded corners apply only to kinds with a positive radius.
    if (kind.cornerRadius > 0.0f)
        trace = trace.createPathWithRoundedCorners (kind.cornerRadius);
}

void OrvModScopeBase::updateDrawable()
{
    juce::Path frame;
    frame.addRectangle (getLocalBounds().toFloat());
    backdrop.setPath (frame);

    juce::Path stroked;
    // Mitered joins and butt caps, at the stroke thickness set in resized.
    juce::PathStrokeType (strokeThickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createStrokedPath (stroked, trace, {}, 1.0f);
    traceOutline.setPath (stroked);
}

void OrvModScopeBase::paint (juce::Graphics& g) { g.fillAll (backgroundColour); }

void OrvModScopeBase::resized()
{
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
    const auto w = guiBoundsF.getWidth();
    const auto h = guiBoundsF.getHeight();
    const auto mx = 0.05f * w;
    const auto my = kind.marginY * h;
    // The horizontal margin is a fixed 5% of the width; the vertical margin comes from the kind.
    drawingArea = { mx, my, juce::jmax (0.0f, w - 2.0f * mx), juce::jmax (0.0f, h - 2.0f * my) };
    // The stroke is never thinner than 1 px.
    strokeThickness = juce::jmax (1.0f, kind.strokeFraction * h);

    if (kind.restartOnResize)
        restart = true;

    if (kind.rebuildOnResize)
        updateDrawable();
}

void OrvModScopeBase::setTraceColour (juce::Colour colour) { traceColour = colour; }

void OrvModScopeBase::setBackdropColour (juce::Colour colour) { backdrop.setFill (colour); }

OrvLFO2_WaveDispPanel::OrvLFO2_WaveDispPanel() : OrvModScopeBase ({ 0.09f, 0.02f, 4, true, true, 0.0f }) {}

void OrvLFO2_WaveDispPanel::setSlotColour (juce::Colour slotColour)
{
    // The trace is the slot colour brightened by 0.1; the backdrop is brighter still and at 20%
    // alpha.
    baseColor = slotColour.brighter (0.1f);
    setTraceColour (baseColor);
    setBackdropColour (baseColor.brighter (0.5f).withAlpha (0.2f));
}

OrvProbLFO_WaveDispPanel::OrvProbLFO_WaveDispPanel()
    : OrvModScopeBase ({ 0.11f, 0.023f, 4, false, false, 0.0f })
{
}

OrvSah_WaveDispPanel::OrvSah_WaveDispPanel() : OrvModScopeBase ({ 0.09f, 0.02f, 1, true, false, 8.0f }) {}
