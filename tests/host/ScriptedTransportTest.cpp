#include "ScriptedTransport.h"

#include <gtest/gtest.h>

namespace
{
constexpr double rate = 48000.0;
constexpr juce::int64 samplesPerBeatAt120 = 24000;

juce::AudioPlayHead::PositionInfo positionOf (const ScriptedTransport& transport)
{
    const auto position = transport.getPosition();
    EXPECT_TRUE (position.hasValue());
    return *position;
}
} // namespace

TEST (ScriptedTransport, ReportsAFullPositionAtTheStartOfEveryBlock)
{
    ScriptedTransport transport (rate, 120.0);
    transport.play();
    transport.advance (samplesPerBeatAt120 * 5 + 12000); // 5.5 beats: the second beat of bar 2

    const auto info = positionOf (transport);
    EXPECT_TRUE (info.getIsPlaying());
    EXPECT_FALSE (info.getIsLooping());
    EXPECT_EQ (*info.getTimeInSamples(), 132000);
    EXPECT_DOUBLE_EQ (*info.getTimeInSeconds(), 2.75);
    EXPECT_DOUBLE_EQ (*info.getPpqPosition(), 5.5);
    EXPECT_DOUBLE_EQ (*info.getPpqPositionOfLastBarStart(), 4.0);
    EXPECT_EQ (*info.getBarCount(), 1);
    EXPECT_DOUBLE_EQ (*info.getBpm(), 120.0);
    EXPECT_EQ (info.getTimeSignature()->numerator, 4);
    EXPECT_EQ (info.getTimeSignature()->denominator, 4);
    EXPECT_FALSE (info.getLoopPoints().hasValue());
}

TEST (ScriptedTransport, PositionDependsOnlyOnSamplesPlayedNotOnBlockSize)
{
    for (const auto blockSize : { 1, 7, 64, 512, 4096 })
    {
        SCOPED_TRACE (blockSize);
        ScriptedTransport transport (rate, 93.0);
        transport.play();

        for (juce::int64 played = 0; played < 100000; played += blockSize)
        {
            EXPECT_EQ (transport.getTimeInSamples(), played);
            EXPECT_NEAR (transport.getPpq(), (double) played * 93.0 / 60.0 / rate, 1.0e-9);
            transport.advance (blockSize);
        }
    }
}

TEST (ScriptedTransport, CountInRunsFromNegativePositionsThroughZero)
{
    ScriptedTransport transport (rate, 120.0);
    transport.locate (-4.0);
    transport.play();

    auto info = positionOf (transport);
    EXPECT_EQ (*info.getTimeInSamples(), -4 * samplesPerBeatAt120);
    EXPECT_DOUBLE_EQ (*info.getPpqPosition(), -4.0);
    EXPECT_DOUBLE_EQ (*info.getPpqPositionOfLastBarStart(), -4.0);
    EXPECT_EQ (*info.getBarCount(), -1);

    transport.advance ((int) (3.5 * samplesPerBeatAt120));
    info = positionOf (transport);
    EXPECT_DOUBLE_EQ (*info.getPpqPosition(), -0.5);
    EXPECT_DOUBLE_EQ (*info.getPpqPositionOfLastBarStart(), -4.0);

    transport.advance (samplesPerBeatAt120);
    info = positionOf (transport);
    EXPECT_DOUBLE_EQ (*info.getPpqPosition(), 0.5);
    EXPECT_DOUBLE_EQ (*info.getPpqPositionOfLastBarStart(), 0.0);
    EXPECT_EQ (*info.getBarCount(), 0);
}

TEST (ScriptedTransport, LoopWrapsAtTheBlockBoundaryAfterTheLoopEnd)
{
    // Loop from beat 4 to beat 8; the song starts at 0 and enters the loop from before it.
    constexpr juce::int64 loopStart = 4 * samplesPerBeatAt120, loopEnd = 8 * samplesPerBeatAt120;

    for (const auto blockSize : { 1, 7, 64, 512, 4096, 7000, 200000 })
    {
        SCOPED_TRACE (blockSize);
        ScriptedTransport transport (rate, 120.0);
        transport.setLoop (4.0, 8.0);
        transport.setLooping (true);
        transport.play();

        for (juce::int64 played = 0; played < 5 * loopEnd; played += blockSize)
        {
            // Every block reports its own start, which is where a host without a loop would be,
            // folded back into the loop by whole loop lengths.
            const auto expected = played < loopEnd ? played : loopStart + (played - loopEnd) % (loopEnd - loopStart);
            const auto info = positionOf (transport);
            ASSERT_EQ (*info.getTimeInSamples(), expected) << "after " << played << " samples";
            EXPECT_DOUBLE_EQ (*info.getPpqPosition(), (double) expected / samplesPerBeatAt120);
            EXPECT_TRUE (info.getIsLooping());
            EXPECT_DOUBLE_EQ (info.getLoopPoints()->ppqStart, 4.0);
            EXPECT_DOUBLE_EQ (info.getLoopPoints()->ppqEnd, 8.0);
            transport.advance (blockSize);
        }
    }
}

TEST (ScriptedTransport, BlockEndingExactlyOnTheLoopEndIsFollowedByTheLoopStart)
{
    ScriptedTransport transport (rate, 120.0);
    transport.setLoop (1.0, 2.0);
    transport.setLooping (true);
    transport.locate (1.5);
    transport.play();

    transport.advance ((int) samplesPerBeatAt120 / 2 - 1);
    EXPECT_EQ (transport.getTimeInSamples(), 2 * samplesPerBeatAt120 - 1);
    transport.advance (1);
    EXPECT_EQ (transport.getTimeInSamples(), samplesPerBeatAt120);
}

TEST (ScriptedTransport, NoWrapWithoutLoopingOrFromPastTheLoopEnd)
{
    ScriptedTransport notLooping (rate, 120.0);
    notLooping.setLoop (0.0, 1.0);
    notLooping.play();
    notLooping.advance ((int) samplesPerBeatAt120 * 2);
    EXPECT_DOUBLE_EQ (notLooping.getPpq(), 2.0);
    EXPECT_FALSE (positionOf (notLooping).getIsLooping());
    EXPECT_TRUE (positionOf (notLooping).getLoopPoints().hasValue());

    ScriptedTransport pastTheEnd (rate, 120.0);
    pastTheEnd.setLoop (0.0, 1.0);
    pastTheEnd.setLooping (true);
    pastTheEnd.locate (3.0);
    pastTheEnd.play();
    pastTheEnd.advance ((int) samplesPerBeatAt120);
    EXPECT_DOUBLE_EQ (pastTheEnd.getPpq(), 4.0);
}

TEST (ScriptedTransport, StopHoldsThePositionAndPlayGoesOnFromThere)
{
    ScriptedTransport transport (rate, 120.0);
    transport.advance (1000);
    EXPECT_EQ (transport.getTimeInSamples(), 0);
    EXPECT_FALSE (positionOf (transport).getIsPlaying());

    transport.play();
    transport.advance (1000);
    transport.stop();
    transport.advance (1000);
    EXPECT_EQ (transport.getTimeInSamples(), 1000);

    transport.play();
    transport.advance (1000);
    EXPECT_EQ (transport.getTimeInSamples(), 2000);
}

TEST (ScriptedTransport, RelocationAndTempoChangeKeepTheBeatContinuous)
{
    ScriptedTransport transport (rate, 120.0);
    transport.play();
    transport.locate (16.0);
    EXPECT_EQ (transport.getTimeInSamples(), 16 * samplesPerBeatAt120);
    EXPECT_DOUBLE_EQ (transport.getPpq(), 16.0);

    transport.setTempo (60.0);
    EXPECT_DOUBLE_EQ (transport.getPpq(), 16.0);
    transport.advance (48000);
    EXPECT_DOUBLE_EQ (transport.getPpq(), 17.0);
    EXPECT_DOUBLE_EQ (*positionOf (transport).getBpm(), 60.0);

    // After a tempo change, positions and loop points map through the new tempo.
    transport.locate (18.0);
    EXPECT_EQ (transport.getTimeInSamples(), 16 * samplesPerBeatAt120 + 2 * 48000);
}

TEST (ScriptedTransport, PositionStylesRoundOrSumUntilAJump)
{
    ScriptedTransport rounded (rate, 120.0), summed (rate, 120.0);
    rounded.setPositionStyle (PositionStyle::rounded);
    summed.setPositionStyle (PositionStyle::summed);

    auto sum = 0.0;
    for (auto* transport : { &rounded, &summed })
    {
        transport->play();
        for (int b = 0; b < 1001; ++b)
            transport->advance (77);
    }
    for (int b = 0; b < 1001; ++b)
        sum += 77.0 / samplesPerBeatAt120;

    const auto exact = 77077.0 / samplesPerBeatAt120;
    EXPECT_DOUBLE_EQ (*positionOf (rounded).getPpqPosition(), std::round (exact * 1920.0) / 1920.0);
    EXPECT_NE (*positionOf (rounded).getPpqPosition(), exact);
    EXPECT_EQ (*positionOf (summed).getPpqPosition(), sum);

    // A relocation starts the sum again from the exact position.
    summed.locate (2.0);
    EXPECT_EQ (*positionOf (summed).getPpqPosition(), 2.0);
}

TEST (ScriptedTransport, ATempoRampMovesTheBeatByTheTempoItPassesAndReportsTheTempoAsAsked)
{
    // 100 to 180 BPM over two seconds: halfway the tempo is 140 BPM and the song two beats on.
    using RampReport = ScriptedTransport::RampReport;

    for (const auto report : { RampReport::tempoAtBlockStart, RampReport::tempoAtRampStart })
    {
        SCOPED_TRACE ((int) report);
        ScriptedTransport transport (rate, 100.0), summed (rate, 100.0);
        summed.setPositionStyle (PositionStyle::summed);

        for (auto* t : { &transport, &summed })
        {
            t->play();
            t->rampTempo (180.0, 96000, report);
        }

        for (int b = 0; b < 48; ++b)
        {
            transport.advance (1000);
            summed.advance (1000);
        }

        EXPECT_NEAR (transport.getPpq(), 2.0, 1.0e-12);
        EXPECT_NEAR (*positionOf (summed).getPpqPosition(), 2.0, 1.0e-12);
        EXPECT_DOUBLE_EQ (transport.getBpm(), 140.0);
        EXPECT_DOUBLE_EQ (*positionOf (transport).getBpm(), report == RampReport::tempoAtRampStart ? 100.0 : 140.0);

        // Half a second past the ramp: 8/3 beats for its second half, 1.5 at 180 BPM.
        transport.advance (72000);
        EXPECT_NEAR (transport.getPpq(), 2.0 + 8.0 / 3.0 + 1.5, 1.0e-12);
        EXPECT_DOUBLE_EQ (*positionOf (transport).getBpm(), 180.0);

        // A jump lands on the sample at which the ramp reaches its beat.
        transport.locate (2.0);
        EXPECT_EQ (transport.getTimeInSamples(), 48000);
        transport.locate (5.0);
        EXPECT_EQ (transport.getTimeInSamples(), 96000 + 5333);
    }
}

TEST (ScriptedTransport, APositionArdourWritesAtATempoPointBetweenSamplesCarriesThePointsTempo)
{
    // 180.0969 then 23.5572 quarters a minute from beat 13, which lies between two samples, in 7/16: the position
    // stamped inside the cycle the point lies in, where a beat falls before it, is the point's, at its tempo.
    ScriptedTransport transport (rate, 180.0969);
    transport.setPositionStyle (PositionStyle::ardour);
    transport.setTempoMap ({ { 0.0, 180.0969 }, { 13.0, 23.5572 } });
    transport.setMeterMap ({ { 0.0, 7, 16 } });
    transport.locate (12.6);
    transport.play();
    transport.beginBlock (8192);

    const auto position = positionOf (transport);
    const auto pointAt = 13.0 * 60.0 * rate / 180.0969;
    EXPECT_NEAR ((double) *position.getTimeInSamples(), pointAt, 0.5);
    EXPECT_NEAR (*position.getPpqPosition(), 13.0, 1.0e-9);
    EXPECT_DOUBLE_EQ (*position.getBpm(), 23.5572);
}

TEST (ScriptedTransport, TheArdourStyleWritesPlacesAndTempoPointsAsArdourDoes)
{
    // As Ardour 7.3 wrote them to an LV2 plug-in: a start on a place between samples on the sample before it, in the
    // style that rounds to the nearest on the nearest; a tempo point inside a cycle that holds a beat before it with
    // its tempo in quarter notes (150 for 300 eighths), where the cycle's start gives it in eighths.
    const auto eighth = 0.5;
    for (const auto& [style, startFrame] :
         { std::pair { PositionStyle::ardour, 72163 }, std::pair { PositionStyle::barsAndBeatInBar, 72164 } })
    {
        ScriptedTransport transport (44100.0);
        transport.setTempoMap ({ { 0.0, 110.0 } });
        transport.setMeterMap ({ { 0.0, 2, 2 } });
        transport.setPositionStyle (style);
        transport.locate (3.0);
        EXPECT_EQ (transport.getTimeInSamples(), startFrame);
    }

    ScriptedTransport transport (44100.0);
    transport.setTempoMap ({ { 0.0, 200.0, false, eighth }, { 13.0, 150.0, false, eighth } });
    transport.setMeterMap ({ { 0.0, 6, 8 } });
    transport.setPositionStyle (PositionStyle::ardour);
    transport.play();
    transport.advance (163840);
    transport.beginBlock (8192);
    EXPECT_EQ (*positionOf (transport).getTimeInSamples(), 171990);
    EXPECT_DOUBLE_EQ (*positionOf (transport).getBpm(), 150.0);
    transport.advance (8192);
    transport.beginBlock (8192);
    EXPECT_EQ (*positionOf (transport).getTimeInSamples(), 172032);
    EXPECT_DOUBLE_EQ (*positionOf (transport).getBpm(), 300.0);
}

TEST (ScriptedTransport, TheArdourStyleRampsTheTempoLinearlyInQuarterNotesAsArdoursMapDoes)
{
    // Places Ardour 7.3 wrote to an LV2 plug-in rolling through a ramp of its map, its beat within the bar in whole
    // ticks: up from 60 to 200 quarters a minute over beats 0 to 16, and down from 200 to 60 over beats 8 to 24. A ramp
    // linear in time would put them up to a third of a quarter note elsewhere.
    constexpr double ardourTick = 1.0 / 1920.0;
    struct Place
    {
        double rate;
        std::vector<ScriptedTransport::TempoPoint> tempos;
        int frame;
        double ppq;
    };
    const std::vector<ScriptedTransport::TempoPoint> up { { 0.0, 60.0, true }, { 16.0, 200.0 } },
        down { { 0.0, 200.0 }, { 8.0, 200.0, true }, { 24.0, 60.0 } };

    for (const auto& place :
         { Place { 48000.0, up, 242998, 7.4901042 }, Place { 48000.0, up, 345398, 12.7260417 },
           Place { 48000.0, up, 396598, 16.0223958 }, Place { 44100.0, down, 341852, 20.384375 },
           Place { 44100.0, down, 423772, 22.8692708 }, Place { 44100.0, down, 505692, 24.8109375 } })
    {
        ScriptedTransport transport (place.rate);
        transport.setTempoMap (place.tempos);
        transport.setPositionStyle (PositionStyle::ardour);
        transport.setRampShape (ScriptedTransport::RampShape::linearInQuarterNotes);
        transport.play();
        transport.advance (place.frame);
        EXPECT_NEAR (transport.getPpq(), place.ppq, ardourTick) << "frame " << place.frame;
    }

    // A start inside the ramp up, on beat 5.5, which Ardour's map put on this sample.
    ScriptedTransport transport (48000.0);
    transport.setTempoMap (up);
    transport.setPositionStyle (PositionStyle::ardour);
    transport.setRampShape (ScriptedTransport::RampShape::linearInQuarterNotes);
    transport.locate (5.5);
    EXPECT_EQ (transport.getTimeInSamples(), 193846);
}

TEST (ScriptedTransport, AHostOnAJackTransportWritesATempoChangeAtTheFirstBlockAfterIt)
{
    // As jalv wrote it with a JACK timebase master in 6/8, 240 eighths a minute and 180 from frame 222077, the
    // transport started at frame 102000 and cycling in 256: at frame 222320, in bar 3, 0.5216 eighths into it.
    constexpr juce::int64 change = 222077, start = 102000;
    const auto changePpq = (double) change * 120.0 / (60.0 * rate);
    ScriptedTransport transport (rate);
    transport.setTempoMap ({ { 0.0, 120.0, false, 0.5 }, { changePpq, 90.0, false, 0.5 } });
    transport.setMeterMap ({ { 0.0, 6, 8 } });
    transport.setPositionStyle (PositionStyle::barsAndBeatInBar);
    transport.setWritesOncePerBlock (true);
    transport.locate (4.25);
    ASSERT_EQ (transport.getTimeInSamples(), start);
    transport.play();

    std::vector<juce::AudioPlayHead::PositionInfo> written;
    for (auto frame = start; frame < change + 1024; frame += 256)
    {
        transport.beginBlock (256);
        if (const auto position = transport.getPosition(); position.hasValue())
            written.push_back (*position);
        transport.advance (256);
    }

    ASSERT_EQ (written.size(), 2u);
    EXPECT_EQ (*written[1].getTimeInSamples(), 222320);
    EXPECT_DOUBLE_EQ (*written[1].getBpm(), 180.0);
    EXPECT_EQ (*written[1].getBarCount(), 3);
    EXPECT_NEAR ((*written[1].getPpqPosition() - *written[1].getPpqPositionOfLastBarStart()) * 2.0, 0.5216042, 1.0e-6);
}

TEST (ScriptedTransport, AHostOnAJackTransportWritesWhereItsTempoInTheMetersNotesChangesAndNowhereElse)
{
    // As jalv writes from a JACK timebase master that gives the tempo at each cycle's frame in the meter's notes: it
    // writes where that count changes, whatever the song's pace does, and each position carries it.
    constexpr int block = 256;
    const auto everyBlockUpTo = [] (juce::int64 last)
    {
        std::vector<juce::int64> frames;
        for (juce::int64 frame = 0; frame <= last; frame += block)
            frames.push_back (frame);
        return frames;
    };

    struct Case
    {
        const char* name;
        std::vector<ScriptedTransport::TempoPoint> tempos;
        std::vector<ScriptedTransport::MeterPoint> meters;
        std::vector<juce::int64> written;
    };
    const std::vector<Case> cases {
        { "4/4 to 6/8 at one pace", { { 0.0, 120.0 } }, { { 0.0, 4, 4 }, { 4.0, 6, 8 } }, { 0, 96000 } },
        { "2/2 to 3/2 at one pace", { { 0.0, 120.0 } }, { { 0.0, 2, 2 }, { 4.0, 3, 2 } }, { 0 } },
        { "4/4 at 120 to 6/8 at 120 eighths",
          { { 0.0, 120.0 }, { 4.0, 60.0 } },
          { { 0.0, 4, 4 }, { 4.0, 6, 8 } },
          { 0 } },
        { "a ramp from 120 to 240 over two beats, 32000 samples",
          { { 0.0, 120.0, true }, { 2.0, 240.0 } },
          { { 0.0, 4, 4 } },
          everyBlockUpTo (32000) },
    };

    for (const auto& c : cases)
    {
        ScriptedTransport transport (rate);
        transport.setTempoMap (c.tempos);
        transport.setMeterMap (c.meters);
        transport.setPositionStyle (PositionStyle::barsAndBeatInBar);
        transport.setWritesOncePerBlock (true);
        transport.play();

        std::vector<juce::int64> written;
        for (juce::int64 frame = 0; frame < 8 * samplesPerBeatAt120; frame += block)
        {
            transport.beginBlock (block);
            if (const auto position = transport.getPosition(); position.hasValue())
            {
                written.push_back (*position->getTimeInSamples());
                EXPECT_DOUBLE_EQ (*position->getBpm(),
                                  transport.getBpm() * position->getTimeSignature()->denominator / 4.0)
                    << c.name << ", at frame " << frame;
            }
            transport.advance (block);
        }
        EXPECT_EQ (written, c.written) << c.name;
    }
}

TEST (ScriptedTransport, TheQtractorStyleWritesTheBeatALocateLandsOnWhereItsPlaceLiesJustPastTheFrame)
{
    // Qtractor's map puts each beat on a whole frame: at 107 quarters a minute beat 5 lies 0.44 samples past frame
    // 134579, where a locate onto it lands, and Qtractor writes that beat there (bar 1, its second beat), once.
    ScriptedTransport transport (rate, 107.0);
    transport.setPositionStyle (PositionStyle::qtractor);
    transport.locate (5.0);
    ASSERT_LT (transport.getPpq(), 5.0);
    transport.play();

    std::vector<juce::int64> barsWritten;
    for (int block = 0; block < 64; ++block)
    {
        transport.beginBlock (1);
        if (const auto position = transport.getPosition(); position.hasValue())
        {
            EXPECT_DOUBLE_EQ (*position->getPpqPosition(), 2.0);
            barsWritten.push_back (*position->getBarCount());
        }
        transport.advance (1);
    }
    EXPECT_EQ (barsWritten, std::vector<juce::int64> { 1 });
}

TEST (ScriptedTransport, TheQtractorStyleWritesATempoPointsTempoWithTheBeatItLiesOnWhereItsPlaceLiesJustPastTheFrame)
{
    // Qtractor's map puts a tempo point on a bar line's whole frame, as it does each beat: in 5/4 at 107 quarters a
    // minute, then 90 from bar 1, the bar line lies 0.44 samples past frame 134579, where a locate onto it lands.
    // Qtractor writes the bar's first beat there at 90, and nothing more within the beat.
    ScriptedTransport transport (rate, 107.0);
    transport.setTempoMap ({ { 0.0, 107.0 }, { 5.0, 90.0 } });
    transport.setMeterMap ({ { 0.0, 5, 4 } });
    transport.setPositionStyle (PositionStyle::qtractor);
    transport.locate (5.0);
    ASSERT_LT (transport.getPpq(), 5.0);
    transport.play();

    std::vector<double> tempos;
    for (int block = 0; block < 64; ++block)
    {
        transport.beginBlock (64);
        if (const auto position = transport.getPosition(); position.hasValue())
            tempos.push_back (*position->getBpm());
        transport.advance (64);
    }
    EXPECT_EQ (tempos, std::vector<double> { 90.0 });
}
