#pragma once

#include "editor/VuvEDO2_GuiBase.h"

#include <array>
#include <vector>

// A block editor's row of eight step cells: the cells past the last step are hidden and disabled, and the
// cells' rectangles are worked out again only when the row's size or last step changes.
class OrvStepCellRow : public VuvEDO2_GuiBase
{
public:
    static constexpr int numCells = 8;
    using Layout = std::vector<juce::Rectangle<int>> (*) (int width, int height, int lastStep, float gapFraction);

    void changeStepSize (int lastStep);
    int getLastStep() const noexcept { return lastStep; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void resize_guiBounds() override;

protected:
    OrvStepCellRow (Layout layout, float gapFraction);

    // Takes the row's cells once the row has built them, and lays them out.
    template <typename Cell>
    void setCells (std::array<Cell, numCells>& owned)
    {
        for (size_t i = 0; i < owned.size(); ++i)
            cells[i] = &owned[i];

        changeStepSize (lastStep);
    }

    const std::vector<juce::Rectangle<int>>& getCellRects() const noexcept { return rects; }

private:
    Layout layout;
    float gapFraction;
    std::array<juce::Component*, numCells> cells {};
    std::vector<juce::Rectangle<int>> rects;
    juce::Rectangle<int> laidOutFor;
    int lastStep = 3;
};
