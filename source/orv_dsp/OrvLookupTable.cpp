/*
 * Sizes and refills the table; float and double are its only instantiations.
 */
#include "orv_dsp/OrvLookupTable.h"

namespace orv::orvdsp
{

template <typename T>
OrvLookupTable<T>::OrvLookupTable (int numPoints, bool interpolateValues)
    : interpolate (interpolateValues)
    , values ((size_t) numPoints + 1, T (0))
    , indexScale ((T) (numPoints - 1))
{
}

template <typename T>
void OrvLookupTable<T>::setTableFromArray (const T* source, int numValues)
{
    if (numValues < 1)
        return;

    values.assign (source, source + numValues);
    // Guard point: at x = 1 with 5 values, indexScale is 4, so k = 4 and interpolation reads v[5],
    // this copy.
    values.push_back (source[0]);
    indexScale = (T) (numValues - 1);
}

template class OrvLookupTable<float>;
template class OrvLookupTable<double>;

} // namespace orv::orvdsp
