/*
 * Runs a standalone JUCE app that loads the built VST3, rewrites its saved session so the editor
 * opens on the chosen page, plays it through a real-time audio thread and shows its editor in a
 * desktop window. Every step runs from the one timer: the first tick loads and opens, then each
 * stretch takes a settle tick and a measure tick, with the settled and measuring flags choosing
 * which comes next. At both ends of a stretch it reads process CPU time, per-thread /proc counters
 * and the transport's note count, and files the rates under played or stopped. After two stretches
 * per round it prints the medians and quits.
 */
#include "../HostedInstance.h"
#include "HostedSession.h"
#include "RealTimeTransport.h"
#include "ThreadCpu.h"

#include <time.h>

// The built VST3's editor open on one page in a real window, while an audio callback plays the processor
// in real time; the process's CPU over rounds that each hold a stretch with the transport playing and one
// with it stopped, in alternating order, and the medians of both and of their ratio.
// Arguments: seq|mod [rounds] [seconds per stretch].
namespace
{
constexpr int openingMs = 4000; // the editor is built, shown and has settled
constexpr int settleMs = 1000; // after a change of transport, before measuring

// CPU time of all the process's threads together. Two calls around a stretch, divided by its wall
// time, give the share of one core: 250 ms of CPU over a 5 s stretch is 100 × 0.25e9 / 5e9 = 5 %.
juce::int64 processCpuNanoseconds()
{
    timespec time {};
    clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &time);
    return (juce::int64) time.tv_sec * 1000000000 + time.tv_nsec;
}

// Takes the values by copy, so sorting leaves the caller's vector alone. An empty vector gives 0;
// an even count averages the two middle values, so {1, 4, 2, 3} sorts to {1, 2, 3, 4} and gives
// 2.5.
double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    const auto n = values.size();
    return n == 0 ? 0.0 : (n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0);
}

// The SEQ page, or the MOD page with its first tab's two slots as LFOs, each routed at full depth to
// all blocks (velocity and gate), so that both run and their scopes move.
void choosePage (juce::XmlElement& session, bool modPage)
{
    session.setAttribute ("maintab", modPage ? 1 : 0);

    if (! modPage)
        return;

    session.setAttribute ("modtab", 0);

    // Each matrix row takes its slot's own number as source, and the attribute names are built
    // from the slot, for example "modmx1_src" and "mod1_activeeng".
    for (const auto& [slot, target] : { std::pair { 1, 5 }, std::pair { 2, 6 } })
    {
        const auto row = "modmx" + juce::String (slot);
        session.setAttribute ("mod" + juce::String (slot) + "_activeeng", 0);
        session.setAttribute (row + "_src", slot);
        session.setAttribute (row + "_trg", target);
        session.setAttribute (row + "_dep", 1.0);
    }
}

// One measured stretch. Every field is a rate over the stretch's measured wall time, and the
// percents are of one core.
struct Stretch
{
    double percent = 0.0; // of one core, the whole process
    double messageThreadPercent = 0.0;
    double audioThreadPercent = 0.0;
    double wakeUpsPerSecond = 0.0;
    double notesPerSecond = 0.0;
    std::map<juce::String, ThreadCpu::Usage> byThread; // per second of the stretch
};
} // namespace

class HostedEditorCpuApp : public juce::JUCEApplication, private juce::Timer
{
public:
    const juce::String getApplicationName() override { return "kel2_hosted_editor_cpu"; }
    const juce::String getApplicationVersion() override { return "1.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    // Missing arguments read as empty. Any first argument other than "mod" selects the SEQ page,
    // and these defaults replace the member initialisers.
    void initialise (const juce::String&) override
    {
        const auto args = getCommandLineParameterArray();
        modPage = args[0] == "mod";
        // A non-numeric or zero count reads as 0 and is raised to 1.
        rounds = juce::jmax (1, args[1].isEmpty() ? 8 : args[1].getIntValue());
        seconds = juce::jmax (1, args[2].isEmpty() ? 5 : args[2].getIntValue());

        // The plug-in loads at the first timer callback, once the host's own timer thread runs.
        startTimer (1);
    }

    // The timer stops first so no step runs during teardown. The window, which owns the editor,
    // goes before the transport, whose destructor stops the audio thread and releases the
    // processor. The instance goes last because both of them refer to it.
    void shutdown() override
    {
        stopTimer();
        window.reset();
        transport.reset();
        instance.reset();
    }

    void systemRequestedQuit() override { quit(); }

private:
    // Host threads are read before the plug-in loads, so that threads it starts later under the
    // same name can be told apart.
    void open()
    {
        hostThreads = ThreadCpu::read();
        const auto description = HostedInstance::scannedVst3 (KEL2_VST3_PATH);
        instance = HostedInstance::create (format, description.get(), RealTimeTransport::blockSize);

        // The session is changed before the transport starts and before the editor is created, so
        // the editor comes up on the chosen page.
        if (instance == nullptr || ! HostedSession::edit (*instance, [this] (auto& xml) { choosePage (xml, modPage); }))
            return fail ("the built VST3 did not load at " KEL2_VST3_PATH);

        transport = std::make_unique<RealTimeTransport> (*instance);

        auto* editor = instance->createEditorIfNeeded();

        if (editor == nullptr)
            return fail ("the plug-in gave no editor");

        window = std::make_unique<juce::DocumentWindow> ("ORV-KEL2", juce::Colours::black,
                                                         juce::DocumentWindow::closeButton);
        window->setUsingNativeTitleBar (true);
        window->setContentOwned (editor, true);
        window->setVisible (true);

        std::cout << "editor open on the " << (modPage ? "MOD page, LFO slots 1 and 2 routed" : "SEQ page") << ", "
                  << rounds << " rounds of " << seconds << " s playing and " << seconds << " s stopped\n";
        // Rearms the timer so the first stretch begins only after the editor has settled.
        startTimer (openingMs);
    }

    // Stopping the timer keeps any further step from running while the quit, with exit status 1,
    // goes through.
    void fail (const juce::String& why)
    {
        stopTimer();
        std::cerr << why << "\n";
        setApplicationReturnValue (1);
        quit();
    }

    // Rounds alternate which comes first, so that a drift in the machine's load weighs on both alike.
    static bool stretchPlays (int index) { return (index % 2 == 0) == (index / 2 % 2 == 0); }

    // Timer steps: settle after choosing the transport of a stretch, then measure it.
    void timerCallback() override
    {
        // open runs only once. If it fails, fail has already stopped the timer, and on success
        // instance is no longer null.
        if (instance == nullptr)
            open();
        else if (measuring)
            endStretch();
        else
            beginStretch();
    }

    // Runs in two phases. The first call sets the transport and arms the settle timer; the next
    // tick finds settled set and takes the start readings. endStretch also calls it directly, and
    // since settled is then clear, the next stretch always settles first. Transport order by
    // stretch index 0, 1, 2, 3 is play, stop, stop, play.
    void beginStretch()
    {
        if (settled)
        {
            measuring = true;
            settled = false;
            // All start readings are taken together so that endStretch can subtract them over the
            // same interval.
            startCpu = processCpuNanoseconds();
            startThreads = threads();
            startNotes = transport->getNoteOns();
            startMs = juce::Time::getMillisecondCounterHiRes();
            startTimer (seconds * 1000);
            return;
        }

        transport->setPlaying (stretchPlays (stretch));
        settled = true;
        startTimer (settleMs);
    }

    void endStretch()
    {
        const auto cpu = processCpuNanoseconds() - startCpu;
        const auto threads = ThreadCpu::byName (startThreads, this->threads());
        const auto notes = transport->getNoteOns() - startNotes;
        // The elapsed time is measured instead of taken from the timer's nominal length, since a
        // timer can fire late. The millisecond counter is scaled to nanoseconds.
        const auto elapsedNs = (juce::Time::getMillisecondCounterHiRes() - startMs) * 1.0e6;
        measuring = false;

        Stretch result;
        result.percent = 100.0 * (double) cpu / elapsedNs;
        // For example, 40 note-ons over 5e9 ns give 8 notes per second.
        result.notesPerSecond = (double) notes * 1.0e9 / elapsedNs;

        for (const auto& [name, usage] : threads)
        {
            // Each thread group's CPU nanoseconds and wake-ups are scaled to per-second rates, and
            // the wake-ups of all groups are summed.
            result.byThread[name] = { (juce::int64) ((double) usage.nanoseconds * 1.0e9 / elapsedNs),
                                      (juce::int64) ((double) usage.wakeUps * 1.0e9 / elapsedNs) };
            result.wakeUpsPerSecond += (double) result.byThread[name].wakeUps;
        }

        // Nanoseconds per second divided by 1e7 give a percent, so 20,000,000 ns/s is 2 %. The
        // names are the ones ThreadCpu gives the main thread and the transport's thread.
        // operator[] makes a missing group read as zero.
        result.messageThreadPercent = (double) result.byThread["message thread"].nanoseconds / 1.0e7;
        result.audioThreadPercent = (double) result.byThread["kel2 audio"].nanoseconds / 1.0e7;

        const auto playing = stretchPlays (stretch);
        (playing ? played : stopped).push_back (result);
        std::cout << juce::String::formatted (
            "%d/%d %s: %.2f %% of one core (message thread %.2f, audio thread %.2f), %.0f wake-ups/s, "
            "%.1f notes/s, load average %s",
            stretch / 2 + 1, rounds, playing ? "playing" : "stopped", result.percent, result.messageThreadPercent,
            result.audioThreadPercent, result.wakeUpsPerSecond, result.notesPerSecond,
            juce::File ("/proc/loadavg").loadFileAsString().upToFirstOccurrenceOf (" ", false, false).toRawUTF8())
                  << std::endl;

        // The stretch index counts both halves of each round, which is why the printed round is
        // stretch / 2 + 1. The next stretch starts at once with its settle step.
        if (++stretch < 2 * rounds)
            return beginStretch();

        report();
        quit();
    }

    // hostThreads is set in open before loading, so only threads the plug-in started under an
    // existing name get the suffix.
    ThreadCpu::Reading threads() const
    {
        auto reading = ThreadCpu::read();
        ThreadCpu::markLaterNamesakes (reading, hostThreads, " (plug-in)");
        return reading;
    }

    void report() const
    {
        std::vector<double> ratios;

        // The denominator is clamped so that a stopped stretch reading zero CPU cannot divide by
        // zero.
        for (size_t r = 0; r < played.size(); ++r)
            ratios.push_back (played[r].percent / juce::jmax (1.0e-9, stopped[r].percent));

        // Median of one field over a list of stretches.
        const auto field = [] (const std::vector<Stretch>& stretches, auto get)
        {
            std::vector<double> values;
            for (const auto& s : stretches)
                values.push_back (get (s));
            return median (values);
        };

        for (const auto* which : { &played, &stopped })
            std::cout << juce::String::formatted (
                "median of %d rounds, %s: %.2f %% of one core (message thread %.2f, audio thread %.2f), "
                "%.0f wake-ups/s",
                rounds, which == &played ? "playing" : "stopped",
                field (*which, [] (const Stretch& s) { return s.percent; }),
                field (*which, [] (const Stretch& s) { return s.messageThreadPercent; }),
                field (*which, [] (const Stretch& s) { return s.audioThreadPercent; }),
                field (*which, [] (const Stretch& s) { return s.wakeUpsPerSecond; }))
                      << "\n";

        std::cout << "threads, median % of one core and wake-ups/s, playing / stopped:";

        // Thread names are taken from the first played stretch, which exists because rounds is at
        // least 1. A name missing from another stretch counts as zero there.
        for (const auto& [name, unused] : played.front().byThread)
        {
            const auto of = [&name = name] (const Stretch& s)
            {
                const auto found = s.byThread.find (name);
                return found == s.byThread.end() ? ThreadCpu::Usage {} : found->second;
            };
            const auto percent = [&of] (const Stretch& s) { return (double) of (s).nanoseconds / 1.0e7; };
            const auto wakeUps = [&of] (const Stretch& s) { return (double) of (s).wakeUps; };

            std::cout << juce::String::formatted (" [%s] %.2f %% %.0f/s / %.2f %% %.0f/s", name.toRawUTF8(),
                                                  field (played, percent), field (played, wakeUps),
                                                  field (stopped, percent), field (stopped, wakeUps));
        }

        // Per-round differences, paired as the ratios are.
        std::vector<double> differences;

        for (size_t r = 0; r < played.size(); ++r)
            differences.push_back (played[r].percent - stopped[r].percent);

        std::cout << juce::String::formatted ("\nplaying minus stopped: %.2f %% of one core (median of the rounds)",
                                              median (differences));
        // The median of per-round ratios and the ratio of the medians can differ. The goal is only
        // printed, never checked.
        std::cout << juce::String::formatted ("\nplaying / stopped: %.2f (median of the rounds' ratios), "
                                              "%.2f (ratio of the medians); goal at most %.1f",
                                              median (ratios),
                                              field (played, [] (const Stretch& s) { return s.percent; })
                                                  / field (stopped, [] (const Stretch& s) { return s.percent; }),
                                              modPage ? 2.0 : 1.5)
                  << std::endl;
    }

    juce::VST3PluginFormat format;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::unique_ptr<RealTimeTransport> transport;
    std::unique_ptr<juce::DocumentWindow> window;
    bool modPage = false;
    int rounds = 5, seconds = 10;

    // Index of the current stretch, from 0 up to 2 × rounds.
    int stretch = 0;
    // Together these choose what timerCallback does next.
    bool settled = false, measuring = false;
    juce::int64 startCpu = 0, startNotes = 0;
    // hostThreads is taken before the plug-in loads, startThreads at the start of each stretch.
    ThreadCpu::Reading hostThreads, startThreads;
    double startMs = 0.0;
    std::vector<Stretch> played, stopped;
};

START_JUCE_APPLICATION (HostedEditorCpuApp)
