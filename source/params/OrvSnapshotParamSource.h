#pragma once

// A model that keeps snapshots of a group of parameters and hands one snapshot's values to the parameter
// base, which writes them into the parameters without knowing the model's own types.
class OrvSnapshotParamSource
{
public:
    virtual ~OrvSnapshotParamSource() = default;

    // The value, in the parameter's own units, of the parameter at `offset` from the group's first
    // index, as snapshot `snapshot` holds it.
    virtual float getSnapshotParamValue (int snapshot, int offset) const noexcept = 0;
};
