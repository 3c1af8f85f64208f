#pragma once

#include "sequencer/MasterClock.h"
#include "sequencer/MidiTrigState.h"
#include "sequencer/PhaseRamp.h"
#include "sequencer/StepClockBase.h"

#include <array>
#include <optional>
#include <tuple>

/** The block chainer's clock.

    A slow master clock whose cycle holds 64 positions, one per chainer step; the running
    direction maps each position to a step. While it follows the host, each block re-phases
    the clock from the song position at the block's start, so the chainer stays locked to
    the song.

    A step is reported a few samples after its position begins. When that falls past the end
    of the host block, the report is carried into a later block at the very sample it is due,
    so that the steps land on the same samples whatever the host's block size.
*/
class OrvStepSeq : public VuvEDO2_BcEngineBase
{
public:
    static constexpr int numPositions = 64;
    static constexpr int numSpeeds = 7;

    OrvStepSeq();
    ~OrvStepSeq() override = default;

    void setBpm (float bpm) override;
    void prepare (juce::dsp::ProcessSpec& spec) override;
    void reset() override;

    /** Sets the phase as though the clock had run since song position 0; a negative position
        changes nothing. The owner calls it with the loop start before a block with a loop
        restart: that phase is then placed on the restart sample, while the samples before it
        still follow the song up to the loop end.
    */
    void syncToHost (double ppq) override;

    /** While set, every block re-phases from the host's song position; a loop restart clears it. */
    void setSyncPending (bool shouldSync) noexcept { syncPending = shouldSync; }

    /** The beats by which the song moved on, unheard, just before the next host block, as that of a host whose
        song drifted ahead of its tempo: a position found at the block's first sample that began within them was
        crossed, not landed on.
    */
    void setCrossedBeats (double beats) noexcept
    {
        crossedBeats = std::isfinite (beats) ? juce::jmax (0.0, beats) : 0.0;
    }

    /** Whether the host jumped just before the next block: a step found at the end of the last block and still
        to be reported was never reached by the song, and one whose position the song landed in is reported as
        a landing there.
    */
    void setJumped (bool hostJumped) noexcept { jumped = hostJumped; }

    /** Where the next block lies in the host's: the song position hostPpq at the host block's first
        sample, beatsPerSample, and the block's first sample within the host block. Phases are summed
        afresh from each multiple of interval samples of the host block (0 never), and while following
        the host re-phased there from hostPpq + sample x beatsPerSample, so the steps found do not
        depend on how the host block is cut into blocks.
    */
    void setHostGrid (double hostPpq, double beatsPerSample, int offset, int interval) noexcept
    {
        grid = { hostPpq, beatsPerSample, offset, interval };
    }

    /** One host block of n samples: speed 0..6, dir a running direction, size 1..64 steps;
        loopRestart is the sample at which the host's loop jumps back (-1 none). stopped and
        notesOff are only ever set. Returns (step changed, step, offset, the clock's increment).

        hold, the owner's mark for the last moments before a loop end, does not freeze the
        clock: a step that begins right at the loop end is dropped by the restart that follows
        within its report delay, while freezing whole host blocks would lose the steps that
        begin in a long one.
    */
    std::tuple<bool, int, int, double> processBlock (int speed, int dir, int size, double ppq, MidiTrigState& trig,
                                                     bool& stopped, bool& notesOff, int loopRestart, bool hold, int n);

    /** The sample of the last block from which the step that was playing had ended while its
        successor was still to be reported (0 when that began in an earlier block), -1 none.
        Nothing plays in that gap: the block being left must not start a step there.
    */
    int getQuietFrom() const noexcept { return quietFrom; }

    /** The phase that the step reported by the last block had run past its position's start where it was
        found: less than an increment where the clock reached it, more where a jump of the host landed
        inside it; 0 at a start or a loop restart.
    */
    double getReportLateness() const noexcept { return reportLateness; }

    /** The phase into its position at which the song landed where the step reported by the last block was found:
        the lateness where a jump landed in it, below where the song crossed into it, below 0 where it crossed
        the position's start.
    */
    double getReportLanding() const noexcept { return reportLanding; }

    /** The share of its position still ahead of the step reported by the last block where it began: less
        than 1 where a start or a loop restart began it inside its position, 1 otherwise.
    */
    double getReportShare() const noexcept { return reportShare; }

    /** The clock's increment where the step reported by the last block was found: the lateness of a step the
        clock reached lies within it, whatever the tempo has been since.
    */
    double getReportIncrement() const noexcept { return reportIncrement; }

    /** Whether the clock reached the step reported by the last block itself rather than a jump landing in it: it
        then lies a sample in at most, the rounding of the phases aside: a sample at the tempo it was found at, which
        may have dropped before its report.
    */
    bool reportReached() const noexcept { return reached (reportLateness, reportIncrement); }

    /** The phase by which the song ran into the step reported by the last block beyond what the same samples give at
        the clock's increment now: where the tempo changed between the step's start and its report, the samples before
        the change went at the old increment. Below 0 where the tempo rose.
    */
    double getReportAhead() const noexcept { return reportAhead; }

    /** How many samples from the next block's start pass before the clock can reach a new position,
        at the given speed and song position; 0 when that cannot be told. Kept a few samples short of
        the exact figure, so rounding never hides a change inside them.
    */
    int samplesBeforeNextPosition (int speed, double ppq) const noexcept;

    /** The phase the clock has run since the sample before the running position's report, at the start of
        a block at song position ppq: below 0 in the samples before that report, none while the report is
        still to be made or no position runs. Taken from the song where the clock follows it, so it does not
        depend on where the host's blocks fell.
    */
    std::optional<double> phaseSinceReport (double ppq) const noexcept;

    /** The samples of the song from the next block's start to a step's report still to be made; none where no
        report is on its way.
    */
    std::optional<int> samplesToReport() const noexcept
    {
        return carried.sample >= 0 ? std::optional<int> (carried.sample) : std::nullopt;
    }

    /** The phase from a position's start to the sample before its report. */
    double reportLead() const noexcept { return (reportDelay - 1) * clock.phaseIncrement; }

    double getPhase() const noexcept { return settledPhase(); }
    double getPhaseIncrement() const noexcept { return clock.phaseIncrement; }

private:
    // A step waiting to be reported; sample is counted from the start of the host block it
    // belongs to, -1 none.
    struct StepReport
    {
        int step = 0;
        int sample = -1;
        double lateness = 0.0;
        double landing = 0.0;
        double share = 1.0;
        double increment = 0.0;
        double ahead = 0.0;
    };

    static bool reached (double lateness, double increment) noexcept { return lateness < 2.0 * increment; }

    // getReportAhead of a report still to come, at a block's start.
    double ranPast (const StepReport& report) const noexcept;

    void updateRate();
    double phaseAt (double ppq) const noexcept;
    void rephase (double ppq) noexcept;
    static int positionOf (double phase) noexcept;
    static double shareLeft (double phase) noexcept;

    double songPpqAt (int sample) const noexcept { return grid.ppq + (grid.offset + sample) * grid.beatsPerSample; }
    bool staysInPosition (double phase, int count) const noexcept;
    int quietUntil (int from, int n) const noexcept;
    double settledPhase() const noexcept { return unsummed.phaseAfter (clock.phase); }
    void settlePhase() noexcept;

    static constexpr std::array<int, numSpeeds> speedTable { 9, 12, 15, 18, 21, 22, 23 };

    struct HostGrid
    {
        double ppq = 0.0;
        double beatsPerSample = 0.0;
        int offset = 0;
        int interval = 0;
    };

    bool syncPending = true;
    HostGrid grid;
    bool loopStartGiven = false;
    double loopStartPhase = 0.0;
    MasterClock clock { true };
    int capacity = 0;
    int rateEntry = 0;
    StepReport carried;
    int reportDelay = 0;
    int quietFrom = -1;
    double reportLateness = 0.0;
    double reportLanding = 0.0;
    double reportShare = 1.0;
    double reportIncrement = 0.0;
    double reportAhead = 0.0;
    double crossedBeats = 0.0;
    bool jumped = false;

    // A call that ends in a quiet part leaves it unsummed: a call that follows the host starts afresh
    // from the song.
    UnsummedSamples unsummed;

    JUCE_LEAK_DETECTOR (OrvStepSeq)
};
