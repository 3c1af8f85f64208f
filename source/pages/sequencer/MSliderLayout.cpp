/*
 * Computes a step value row's geometry inside a one-pixel border. A value band at the bottom holds
 * the numbers, up to eight bars for steps 0..lastStep are centred above it, and a name box sits at
 * the right. The octave row gets a taller band and name box.
 */
#include "pages/sequencer/MSliderLayout.h"

#include "pages/OrvLayoutMath.h"
#include "pages/sequencer/OrvStepCellWidths.h"

MSliderLayout MSliderLayout::compute (int width, int height, int lastStep, bool octaveRow)
{
    using OrvLayoutMath::atLeastZero;
    using OrvLayoutMath::portion;

    MSliderLayout l;
    // lastStep is clamped, and n + 1 bars are laid out.
    const auto n = juce::jlimit (0, OrvStepCellWidths::maxLastStep, lastStep);
    const auto iw = width < 3 ? 0 : width - 2;
    const auto ih = height < 3 ? 0 : height - 2;
    const auto bandRatio = octaveRow ? 0.28f : 0.18f;

    // For example, height 102 gives ih = 100 and lb = 18, so ha = 82 and the band starts at y 83;
    // the octave row would get lb = 28.
    const auto lb = juce::jmin (ih, portion (ih, bandRatio));
    const auto ha = ih - lb;
    l.valueBand = { 1, 1 + ha, iw, lb };

    const auto f = juce::jmin ((float) height, bandRatio * (float) height);
    l.barFrame = { 0.5f, 0.5f, (float) width - 1.0f, (float) height - f - 1.0f };
    l.bandFrame = { 0.5f, (float) height - f + 0.5f, (float) width - 1.0f, f - 1.0f };

    l.barBottom = portion (ha, 0.95f);
    // barTop is at least 2 and never below barBottom, so barHeight cannot go negative.
    l.barTop = juce::jmin (1 + juce::jmax (1, portion (ha, 0.05f)), l.barBottom);
    const auto barHeight = atLeastZero (l.barBottom - l.barTop);
    const auto bw = atLeastZero (portion (iw, OrvStepCellWidths::forLastStep (n)));
    const auto gap = juce::jmax (1, portion (bw, 0.005f));
    // Centres n + 1 bars and n gaps in the interior width.
    auto x = 1 + portion (iw - (n + 1) * bw - n * gap, 0.5f);

    for (int i = 0; i <= n; ++i)
    {
        l.bars[(size_t) i] = { x, l.barTop, bw, barHeight };
        l.labels[(size_t) i] = { x, l.valueBand.getY() + 1, bw, atLeastZero (lb - 2) };
        x += bw + gap;
    }

    const auto nameTop = octaveRow ? 0.11f : 0.09f;
    const auto nameHeight = octaveRow ? 0.43f : 0.23f;
    const auto nameX = portion (iw, 0.8f);
    l.name = { nameX, 1 + portion (ha, nameTop), atLeastZero (portion (iw, 0.98f) - nameX),
               atLeastZero (portion (ha, nameHeight)) };
    return l;
}
