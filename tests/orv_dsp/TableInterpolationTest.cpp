#include "orv_dsp/OrvLookupTable.h"
#include "orv_dsp/TableInterpolation.h"

#include <gtest/gtest.h>

#include <vector>

using orv::orvdsp::TableInterpolation;

TEST (TableInterpolation, BlockReadsAreBitForBitTheSingleReads)
{
    // Eight or four positions at a time must give each value exactly as one read does, with the
    // ends of the table, the guard point, blocks that leave a rest of one to seven, and slowly
    // rising positions whose groups of eight lie between the same two points, or cross to the next.
    juce::Random random (5);
    std::vector<float> points (1025);

    for (auto& p : points)
        p = random.nextFloat();

    for (auto scale : { 127.0f, 1023.0f })
        for (int n : { 1, 3, 4, 7, 64, 1000 })
            for (auto slow : { false, true })
            {
                std::vector<float> x ((size_t) n), out ((size_t) n);

                for (int i = 0; i < n; ++i)
                    x[(size_t) i] = slow ? 0.3f + (float) i * 2.0e-4f
                        : i % 5 == 0     ? (float) (i % 2)
                                         : random.nextFloat();

                TableInterpolation::readBlock (points.data(), scale, x.data(), out.data(), n);

                for (int i = 0; i < n; ++i)
                    ASSERT_EQ (out[(size_t) i], TableInterpolation::read (points.data(), scale, x[(size_t) i]))
                        << scale << " " << n << " " << i;
            }
}

TEST (TableInterpolation, LookupBlockIsTheLookupOfEachLimitedValue)
{
    // The envelope and the swing read whole blocks; each value must be the single lookup of its
    // input limited to 0..1, interpolated or not.
    for (auto interpolate : { true, false })
    {
        std::vector<float> values (1024);
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = (float) ((i * 7919) % 1024) / 1023.0f;

        orv::orvdsp::OrvLookupTable<float> table (1024, interpolate);
        table.setTableFromArray (values.data(), (int) values.size());

        std::vector<float> in { -0.5f, 0.0f, 1.0f, 1.5f, 0.25f, 0.999f, 0.3f, 0.7f, 0.123f };
        std::vector<float> out (in.size());
        table.lookupBlock (in.data(), out.data(), (int) in.size());

        for (size_t i = 0; i < in.size(); ++i)
            ASSERT_EQ (out[i], table.lookup (juce::jlimit (0.0f, 1.0f, in[i]))) << interpolate << " " << i;
    }
}
