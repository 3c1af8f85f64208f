#pragma once

// One active routing of the modulation matrix, as the matrix handler appends it to the list
// of its destination every host block. sourceSlot is the modulator slot 1..4, target a
// BlkModTarget code; depth is -1..1, min and range 0..1.
struct ModAssignment
{
    int row = 0;
    int sourceSlot = 0;
    int target = 0;
    float depth = 0.0f;
    float min = 0.0f;
    float range = 0.0f;
};

// A read-only view of a list of assignments that some owner keeps filled; it copies nothing.
class ModAssignmentView
{
public:
    ModAssignmentView() = default;

    ModAssignmentView (const ModAssignment* first, int count) noexcept
        : data (first), numAssignments (first != nullptr && count > 0 ? count : 0)
    {
    }

    template <typename List>
    ModAssignmentView (const List& list) noexcept
        : ModAssignmentView (list.data(), (int) list.size())
    {
    }

    const ModAssignment* begin() const noexcept { return data; }
    const ModAssignment* end() const noexcept { return data + numAssignments; }
    int size() const noexcept { return numAssignments; }
    bool empty() const noexcept { return numAssignments == 0; }

private:
    const ModAssignment* data = nullptr;
    int numAssignments = 0;
};
