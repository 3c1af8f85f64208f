/* A JACK client that locates the rolling transport at given frames, as jack_transport's locate does, but in the
   cycle in which the transport reaches them, so that a locate a few cycles back lands the same in every run; and
   that may be the transport's timebase master with a tempo map of its own.
   Usage: kel2_jack_locate [--meter BEATS TYPE] [--tempo BPM [FRAME BPM]] [TO AT ...]
          kel2_jack_locate --song FILE [TO AT ...]
   With --tempo it is the timebase master, in 4/4 or the meter --meter gives: the song runs at the first tempo up to
   the transport frame FRAME and at the second from there, each counting notes of the meter's beat as JACK's does.
   Unlike jack_transport's master, whose tempo change retimes the whole timeline from frame 0, the song before the
   change keeps its beats. With --song it is the master of the maps in a song file as kel2_real_host writes it
   ("tempo <beat> <count a minute> <note> <1 where it ramps to the next> <frame>", "meter <beat> <beats a bar> <note>
   <frame>", beats in quarter notes from the song's start), whose places it works out as the sweep's scripted
   transport does: each tempo holds up to the next point or ramps to it linearly in time, and the bars are counted
   across the meter map. Each cycle is given the bar, beat and tick of its frame in the song (ticks of a billionth of
   a beat, so that the beat within the bar is exact to a float's precision), and the tempo there in notes of the
   meter's beat.
   Once the transport rolls at frame AT or later, it is located to frame TO; each pair in turn. It writes "active"
   once jack_activate has returned, and for each locate, once the transport rolls on,
   "stood at <frame> after <frame the transport had rolled on to> for <cycles> periods".
   It ends at the end of its input, or on SIGINT, SIGTERM or SIGHUP (jack_ending.h). */
#include "jack_ending.h"

#include <jack/jack.h>
#include <jack/transport.h>

#include <math.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum
{
    maxLocates = 16
};

static jack_nframes_t targets[maxLocates], triggers[maxLocates];
static int locateCount;

static jack_nframes_t stoodAt[maxLocates], ranOnTo[maxLocates];
static int periods[maxLocates];
static atomic_int requested, stands;
static jack_client_t* client;
static jack_nframes_t rolledOnTo;
static int standing;

enum
{
    maxPoints = 16
};

/* The song's tempos, each in quarter notes a minute from its beat and the sample that beat lies on (or between), up
   to the next point or in a ramp linear in time to its tempo over the samples up to it; and its meters, each from a
   bar's start; beats in quarter notes from the song's start. */
struct Tempo
{
    double ppq, sample, bpm, endBpm, length;
    int rampsToNext;
};

struct Meter
{
    double ppq, beatsPerBar, beatType;
};

static struct Tempo tempos[maxPoints];
static struct Meter meters[maxPoints];
static int tempoCount, meterCount;
static double rate;
static const double ticksPerBeat = 1.0e9;
/* A place a double's error short of a bar line lies on it, as the scripted transport takes it. */
static const double onBarLine = 1.0e-9;

static int process (jack_nframes_t frames, void* arg)
{
    (void) arg;
    jack_position_t position;
    const jack_transport_state_t state = jack_transport_query (client, &position);
    const int done = atomic_load (&requested), stood = atomic_load (&stands);

    if (state != JackTransportRolling)
    {
        // A stand for the locate asked for: where the transport stands, and where it had rolled on to.
        if (stood < done && standing++ == 0)
        {
            stoodAt[stood] = position.frame;
            ranOnTo[stood] = rolledOnTo;
        }
        return 0;
    }

    if (standing > 0)
    {
        periods[stood] = standing;
        standing = 0;
        rolledOnTo = position.frame + frames;
        atomic_store (&stands, stood + 1);
        return 0;
    }

    if (done < locateCount && done == stood && position.frame >= triggers[done])
    {
        jack_transport_locate (client, targets[done]);
        atomic_store (&requested, done + 1);
    }
    rolledOnTo = position.frame + frames;
    return 0;
}

static const struct Tempo* tempoAt (double frame)
{
    const struct Tempo* found = &tempos[0];
    for (int i = 1; i < tempoCount; ++i)
        if (tempos[i].sample <= frame)
            found = &tempos[i];
    return found;
}

/* Along a tempo, the quarter notes over the samples since its start and the tempo they reach. */
static double beatsAlong (const struct Tempo* tempo, double since)
{
    const double a = tempo->bpm, e = tempo->endBpm, perMinute = 60.0 * rate;
    if (since <= 0.0 || e == a)
        return since * a / perMinute;
    return (a * since + 0.5 * (e - a) * since * since / tempo->length) / perMinute;
}

static double tempoAlong (const struct Tempo* tempo, double since)
{
    const double a = tempo->bpm, e = tempo->endBpm;
    if (since <= 0.0 || e == a)
        return a;
    return a + (e - a) * since / tempo->length;
}

// The song's position at the cycle's frame, whatever the transport did before.
static void timebase (jack_transport_state_t state, jack_nframes_t frames, jack_position_t* position, int newPosition,
                      void* arg)
{
    (void) state;
    (void) frames;
    (void) newPosition;
    (void) arg;
    // The position JACK hands the master for a locate carries only the frame.
    const struct Tempo* tempo = tempoAt (position->frame);
    const double since = position->frame - tempo->sample, ppq = tempo->ppq + beatsAlong (tempo, since);

    double barsBefore = 0.0;
    int m = 0;
    for (; m + 1 < meterCount && meters[m + 1].ppq <= ppq; ++m)
        barsBefore += round ((meters[m + 1].ppq - meters[m].ppq) / (meters[m].beatsPerBar * 4.0 / meters[m].beatType));
    const struct Meter* meter = &meters[m];
    const double perBeat = 4.0 / meter->beatType, barLength = meter->beatsPerBar * perBeat;
    const double bars = floor ((ppq - meter->ppq) / barLength + onBarLine);
    const double beats = fmax (0.0, ppq - meter->ppq - bars * barLength) / perBeat, wholeBeats = floor (beats);

    position->valid = JackPositionBBT;
    position->beats_per_bar = (float) meter->beatsPerBar;
    position->beat_type = (float) meter->beatType;
    position->ticks_per_beat = ticksPerBeat;
    position->beats_per_minute = tempoAlong (tempo, since) / perBeat;
    position->bar = (int32_t) (barsBefore + bars) + 1;
    position->beat = (int32_t) wholeBeats + 1;
    position->tick = (int32_t) floor ((beats - wholeBeats) * ticksPerBeat);
    position->bar_start_tick = (meter->ppq + bars * barLength) / perBeat * ticksPerBeat;
}

/* Reads the maps of a song file; fails where it holds more points than the master holds. */
static int readSong (const char* name)
{
    FILE* file = fopen (name, "r");
    if (file == NULL)
        return 0;

    char line[256];
    double ppq, count, note, beats, frame;
    int ramps, ok = 1;
    while (ok && fgets (line, sizeof line, file) != NULL)
    {
        if (sscanf (line, "tempo %lf %lf %lf %d %lf", &ppq, &count, &note, &ramps, &frame) == 5)
        {
            ok = note > 0.0 && count > 0.0 && tempoCount < maxPoints;
            if (ok)
                tempos[tempoCount++] = (struct Tempo) { ppq, 0.0, count * 4.0 / note, 0.0, 0.0, ramps };
        }
        else if (sscanf (line, "meter %lf %lf %lf %lf", &ppq, &beats, &note, &frame) == 4)
        {
            ok = beats >= 1.0 && note >= 1.0 && meterCount < maxPoints;
            if (ok)
                meters[meterCount++] = (struct Meter) { ppq, beats, note };
        }
    }
    fclose (file);
    return ok && tempoCount > 0 && meterCount > 0 && tempos[0].ppq == 0.0 && meters[0].ppq == 0.0;
}

/* Each tempo's end and length, and the next one's sample, in the scripted transport's arithmetic, so that both put a
   place on the same side of a sample. */
static void layOutTempos (void)
{
    for (int i = 0; i < tempoCount; ++i)
    {
        struct Tempo* tempo = &tempos[i];
        tempo->endBpm = tempo->bpm;
        if (i + 1 == tempoCount)
            break;

        const double beats = tempos[i + 1].ppq - tempo->ppq;
        if (tempo->rampsToNext)
            tempo->endBpm = tempos[i + 1].bpm;
        tempo->length = tempo->endBpm == tempo->bpm ? beats * 60.0 * rate / tempo->bpm
                                                    : beats * 60.0 * rate * 2.0 / (tempo->bpm + tempo->endBpm);
        tempos[i + 1].sample = tempo->sample + tempo->length;
    }
}

static int usage (const char* name)
{
    fprintf (stderr, "usage: %s [--meter BEATS TYPE] [--tempo BPM [FRAME BPM]] [TO AT ...]\n", name);
    fprintf (stderr, "       %s --song FILE [TO AT ...]\n", name);
    return 2;
}

int main (int argc, char** argv)
{
    int first = 1, master = 0;
    const char* song = NULL;
    double beatsPerBar = 4.0, beatType = 4.0, firstTempo = 0.0, secondTempo = 0.0;
    jack_nframes_t tempoChange = 0;
    if (argc > 2 && strcmp (argv[1], "--song") == 0)
    {
        song = argv[2];
        master = 1;
        first = 3;
        if (! readSong (song))
        {
            fprintf (stderr, "no song of tempos and meters in %s\n", song);
            return 2;
        }
    }
    else
    {
        if (argc > 3 && strcmp (argv[1], "--meter") == 0)
        {
            beatsPerBar = strtod (argv[2], NULL);
            beatType = strtod (argv[3], NULL);
            first = 4;
            if (! (beatsPerBar >= 1.0 && beatType >= 1.0))
                return usage (argv[0]);
        }
        if (argc > first + 1 && strcmp (argv[first], "--tempo") == 0)
        {
            master = 1;
            firstTempo = secondTempo = strtod (argv[first + 1], NULL);
            first += 2;
            if (argc > first + 1 && strchr (argv[first], '-') == NULL)
            {
                tempoChange = (jack_nframes_t) strtoul (argv[first], NULL, 10);
                secondTempo = strtod (argv[first + 1], NULL);
                first += 2;
            }
            if (! (firstTempo > 0.0 && secondTempo > 0.0))
                return usage (argv[0]);
        }
    }
    if ((argc - first) % 2 != 0 || argc - first > 2 * maxLocates)
        return usage (argv[0]);
    for (int i = first; i < argc; i += 2)
    {
        targets[locateCount] = (jack_nframes_t) strtoul (argv[i], NULL, 10);
        triggers[locateCount] = (jack_nframes_t) strtoul (argv[i + 1], NULL, 10);
        ++locateCount;
    }

    const int signals = takeEndingSignals();
    if (signals < 0)
        return 1;

    client = jack_client_open ("kel2-locate", JackNoStartServer, NULL);
    if (client == NULL)
    {
        fprintf (stderr, "no JACK server\n");
        return 1;
    }

    rate = jack_get_sample_rate (client);
    if (song != NULL)
        layOutTempos();
    else
    {
        // The tempos count the meter's notes, and the change lies on the frame given.
        const double perBeat = 4.0 / beatType;
        meters[meterCount++] = (struct Meter) { 0.0, beatsPerBar, beatType };
        tempos[tempoCount++] = (struct Tempo) { 0.0, 0.0, firstTempo * perBeat, firstTempo * perBeat, 0.0, 0 };
        if (tempoChange > 0)
            tempos[tempoCount++] = (struct Tempo) { tempoChange * tempos[0].bpm / (60.0 * rate),
                                                    tempoChange,
                                                    secondTempo * perBeat,
                                                    secondTempo * perBeat,
                                                    0.0,
                                                    0 };
    }

    if (jack_set_process_callback (client, process, NULL) != 0
        || (master && jack_set_timebase_callback (client, 0, timebase, NULL) != 0) || jack_activate (client) != 0)
    {
        fprintf (stderr, "cannot become the timebase master or activate\n");
        jack_client_close (client);
        return 1;
    }
    printf ("active\n");
    fflush (stdout);

    int written = 0;
    for (int done = 0; ! done;)
    {
        for (const int stood = atomic_load (&stands); written < stood; ++written)
            printf ("stood at %u after %u for %d periods\n", stoodAt[written], ranOnTo[written], periods[written]);
        fflush (stdout);
        done = ending (signals, 10);
    }

    jack_client_close (client);
    return 0;
}
