#include "lookandfeel/OrvCLAF_Base.h"
#include "pages/modulation/OrvGRX_EnvShape.h"
#include "pages/modulation/OrvGRX_PointTree.h"
#include "pages/modulation/OrvMod2_GrxPanel.h"

#include "PanelPaint.h"

namespace
{
// 11 break points and 11 curve points spread over the field, as randomise can leave them.
OrvGRX_PointList busyDrawing()
{
    juce::Random random (11);
    OrvGRX_PointList points;

    for (int i = 0; i < 22; ++i)
        points.push_back ({ random.nextFloat(), random.nextFloat(), i < 11 });

    return points;
}

constexpr int fieldWidth = 574, fieldHeight = 202;

juce::Path busyCurve()
{
    juce::Path path;
    OrvGRX_EnvShape::buildPath (OrvGRX_EnvShape::linesFromPoints (busyDrawing(), fieldWidth, fieldHeight), fieldWidth,
                                fieldHeight, path);
    path.closeSubPath();
    return path;
}
}

// The field's sampling of 1024 values from its curve.
static void GrxSample22Points (benchmark::State& state)
{
    const auto path = busyCurve();
    std::vector<float> table (OrvGRX_EnvShape::tableSize);

    for (auto _ : state)
    {
        OrvGRX_EnvShape::sample (path, fieldWidth, fieldHeight, table.data());
        benchmark::DoNotOptimize (table.data());
    }
}

// Baseline of the same run: each of the 1024 lines walks the whole flattened curve, as the sampling was
// first described.
static void GrxSample22PointsWalkingThePathBaseline (benchmark::State& state)
{
    const auto path = busyCurve();
    std::vector<float> table (OrvGRX_EnvShape::tableSize);

    for (auto _ : state)
    {
        const auto step = (float) fieldWidth / 1029.0f;
        auto x = 2.0f * step;

        for (auto& v : table)
        {
            const juce::Line<float> probe (x, 0.0f, x, (float) fieldHeight);
            juce::PathFlatteningIterator it (path, {}, juce::Path::defaultToleranceForTesting);
            auto y = 0.0f;

            while (it.next())
            {
                juce::Point<float> hit;
                if (juce::Line<float> (it.x1, it.y1, it.x2, it.y2).intersects (probe, hit))
                {
                    y = hit.y;
                    break;
                }
            }

            v = 1.0f - y / (float) fieldHeight;
            x += step;
        }

        benchmark::DoNotOptimize (table.data());
    }
}

namespace
{
// The envelope page as a slot panel shows it at 100 % (600 by 300), with a busy drawing.
struct PageCanvas : public juce::Component
{
    PageCanvas()
    {
        OrvCLAF_Base::installAsDefault (*base);
        addAndMakeVisible (page);
        setSize (600, 300);
        page.setBounds (getLocalBounds());
        page.getEnvPanel().getField().loadPoints (busyDrawing());
    }

    juce::SharedResourcePointer<OrvCLAF_Base> base;
    juce::ValueTree tree { "grx1" };
    OrvMod2_GrxPanel page { tree, 0 };
};
}

// Painting the whole page into a software image at 100 % (10) and 200 % (20).
static void GrxPagePaint (benchmark::State& state)
{
    PageCanvas canvas;
    paintAtScale (state, 600, 300, [&canvas] (juce::Graphics& g) { canvas.paintEntireComponent (g, false); });
}

// Baseline of the same run: filling an image of the same size once.
static void GrxPagePaintFillBaseline (benchmark::State& state)
{
    const auto scale = (float) state.range (0) / 10.0f;
    juce::Image image (juce::Image::ARGB, (int) (600 * scale), (int) (300 * scale), true, juce::SoftwareImageType());

    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xff202020));
    }
}

namespace
{
// An envelope's clipboard text of n points: point i lies where point i % 1024 does, so every text keeps the
// same 1,024 points.
juce::String pastedText (int n)
{
    OrvGRX_PointList points;

    for (int i = 0; i < n; ++i)
    {
        const auto k = i % OrvGRX_PointTree::maxPoints;
        points.push_back (
            { (float) k / (float) OrvGRX_PointTree::maxPoints, 0.5f + 0.4f * std::sin ((float) k), k % 2 == 0 });
    }

    return OrvGRX_PointTree::toClipboardText (points, 1, "pasted");
}

void pasteIntoPage (benchmark::State& state, int points)
{
    PageCanvas canvas;
    auto& field = canvas.page.getEnvPanel().getField();
    const auto text = pastedText (points);

    for (auto _ : state)
    {
        field.setStateFromString (text);

        state.PauseTiming();
        field.clearAllPoints();
        state.ResumeTiming();
    }
}
}

// Pasting a text of 16,000 points (about 0.9 MB) into the page; the field keeps the first 1,024.
static void GrxPaste16000Points (benchmark::State& state) { pasteIntoPage (state, 16000); }

// Baseline of the same run: pasting a text of just the 1,024 points that are kept.
static void GrxPaste1024PointsBaseline (benchmark::State& state) { pasteIntoPage (state, OrvGRX_PointTree::maxPoints); }

BENCHMARK (GrxSample22Points)->Unit (benchmark::kMillisecond);
BENCHMARK (GrxSample22PointsWalkingThePathBaseline)->Unit (benchmark::kMillisecond);
BENCHMARK (GrxPagePaint)->Arg (10)->Arg (20)->Unit (benchmark::kMillisecond);
BENCHMARK (GrxPagePaintFillBaseline)->Arg (10)->Arg (20)->Unit (benchmark::kMillisecond);
BENCHMARK (GrxPaste16000Points)->Unit (benchmark::kMillisecond);
BENCHMARK (GrxPaste1024PointsBaseline)->Unit (benchmark::kMillisecond);
