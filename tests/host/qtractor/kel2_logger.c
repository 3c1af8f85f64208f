/* An LV2 plug-in that writes down what reaches it on a track, for the Qtractor run: every MIDI event and every
   time:Position with the block's frame, into the file KEL2_LV2_LOG names, which it maps into memory as it is
   instantiated: the audio thread only prints into memory, and what it printed is in the file however the host ends.
   Its audio passes through. The lines end with a NUL. Lines:
     block <frame>                                      a block with a position or an event, by the frames run
     position <frame> <speed> <bar> <beat> <barBeat> <beatUnit> <beatsPerBar> <bpm>   (nan where not given)
     midi <frame> <status> <data1> <data2>              at the block's frame plus its offset
*/
#include <lv2/atom/atom.h>
#include <lv2/atom/util.h>
#include <lv2/core/lv2.h>
#include <lv2/midi/midi.h>
#include <lv2/time/time.h>
#include <lv2/urid/urid.h>

#include <fcntl.h>
#include <math.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#define LOGGER_URI "urn:kel2:test:logger"

enum { port_events, port_in_l, port_in_r, port_out_l, port_out_r, port_count };

typedef struct
{
    LV2_URID object, blank, position, midiEvent, atomInt, atomLong, atomFloat, atomDouble;
    LV2_URID frame, speed, bar, beat, barBeat, beatUnit, beatsPerBar, beatsPerMinute;
} Urids;

typedef struct
{
    const LV2_Atom_Sequence* events;
    const float* in[2];
    float* out[2];
    Urids urids;
    uint64_t frames;
    char* text;
    size_t used, capacity;
} Logger;

/* Far more lines than a run writes, and little for a test that reads the file again and again to wait on it. */
static const size_t textCapacity = 1u << 20;

static void note (Logger* l, const char* format, ...)
{
    if (l->used >= l->capacity)
        return;
    va_list args;
    va_start (args, format);
    const int n = vsnprintf (l->text + l->used, l->capacity - l->used, format, args);
    va_end (args);
    if (n > 0)
        l->used = l->used + (size_t) n < l->capacity ? l->used + (size_t) n : l->capacity;
}

static double number (const Urids* u, const LV2_Atom* atom)
{
    if (atom == NULL)
        return NAN;
    if (atom->type == u->atomInt)
        return ((const LV2_Atom_Int*) atom)->body;
    if (atom->type == u->atomLong)
        return (double) ((const LV2_Atom_Long*) atom)->body;
    if (atom->type == u->atomFloat)
        return ((const LV2_Atom_Float*) atom)->body;
    if (atom->type == u->atomDouble)
        return ((const LV2_Atom_Double*) atom)->body;
    return NAN;
}

static LV2_Handle instantiate (const LV2_Descriptor* d, double rate, const char* bundle,
                               const LV2_Feature* const* features)
{
    (void) d, (void) rate, (void) bundle;
    LV2_URID_Map* map = NULL;
    for (int i = 0; features[i] != NULL; ++i)
        if (strcmp (features[i]->URI, LV2_URID__map) == 0)
            map = (LV2_URID_Map*) features[i]->data;
    const char* path = getenv ("KEL2_LV2_LOG");
    if (map == NULL || path == NULL)
        return NULL;

    const int fd = open (path, O_RDWR | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return NULL;
    void* text = ftruncate (fd, (off_t) textCapacity) == 0
        ? mmap (NULL, textCapacity, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
        : MAP_FAILED;
    close (fd);

    Logger* l = text != MAP_FAILED ? calloc (1, sizeof (Logger)) : NULL;
    if (l == NULL)
    {
        if (text != MAP_FAILED)
            munmap (text, textCapacity);
        return NULL;
    }
    l->text = text;
    l->capacity = textCapacity - 1;

    Urids* u = &l->urids;
    u->object = map->map (map->handle, LV2_ATOM__Object);
    u->blank = map->map (map->handle, LV2_ATOM__Blank);
    u->position = map->map (map->handle, LV2_TIME__Position);
    u->midiEvent = map->map (map->handle, LV2_MIDI__MidiEvent);
    u->atomInt = map->map (map->handle, LV2_ATOM__Int);
    u->atomLong = map->map (map->handle, LV2_ATOM__Long);
    u->atomFloat = map->map (map->handle, LV2_ATOM__Float);
    u->atomDouble = map->map (map->handle, LV2_ATOM__Double);
    u->frame = map->map (map->handle, LV2_TIME__frame);
    u->speed = map->map (map->handle, LV2_TIME__speed);
    u->bar = map->map (map->handle, LV2_TIME__bar);
    u->beat = map->map (map->handle, LV2_TIME__beat);
    u->barBeat = map->map (map->handle, LV2_TIME__barBeat);
    u->beatUnit = map->map (map->handle, LV2_TIME__beatUnit);
    u->beatsPerBar = map->map (map->handle, LV2_TIME__beatsPerBar);
    u->beatsPerMinute = map->map (map->handle, LV2_TIME__beatsPerMinute);
    return l;
}

static void connect_port (LV2_Handle h, uint32_t port, void* data)
{
    Logger* l = h;
    switch (port)
    {
        case port_events: l->events = data; break;
        case port_in_l: l->in[0] = data; break;
        case port_in_r: l->in[1] = data; break;
        case port_out_l: l->out[0] = data; break;
        case port_out_r: l->out[1] = data; break;
        default: break;
    }
}

static void run (LV2_Handle h, uint32_t n)
{
    Logger* l = h;
    const Urids* u = &l->urids;

    for (int c = 0; c < 2; ++c)
        if (l->in[c] != NULL && l->out[c] != NULL && l->in[c] != l->out[c])
            memcpy (l->out[c], l->in[c], n * sizeof (float));

    int noted = 0;
    LV2_ATOM_SEQUENCE_FOREACH (l->events, ev)
    {
        const uint64_t at = l->frames + (uint64_t) ev->time.frames;
        if (ev->body.type == u->midiEvent && ev->body.size >= 1)
        {
            const uint8_t* m = (const uint8_t*) (ev + 1);
            if (! noted++)
                note (l, "block %llu\n", (unsigned long long) l->frames);
            note (l, "midi %llu %u %u %u\n", (unsigned long long) at, m[0], ev->body.size > 1 ? m[1] : 0,
                  ev->body.size > 2 ? m[2] : 0);
        }
        else if ((ev->body.type == u->object || ev->body.type == u->blank)
                 && ((const LV2_Atom_Object*) &ev->body)->body.otype == u->position)
        {
            const LV2_Atom *frame = NULL, *speed = NULL, *bar = NULL, *beat = NULL, *barBeat = NULL,
                           *beatUnit = NULL, *beatsPerBar = NULL, *bpm = NULL;
            lv2_atom_object_get ((const LV2_Atom_Object*) &ev->body, u->frame, &frame, u->speed, &speed, u->bar,
                                 &bar, u->beat, &beat, u->barBeat, &barBeat, u->beatUnit, &beatUnit,
                                 u->beatsPerBar, &beatsPerBar, u->beatsPerMinute, &bpm, 0);
            if (! noted++)
                note (l, "block %llu\n", (unsigned long long) l->frames);
            note (l, "position %.17g %g %.17g %.17g %.17g %g %g %.17g\n", number (u, frame), number (u, speed),
                  number (u, bar), number (u, beat), number (u, barBeat), number (u, beatUnit),
                  number (u, beatsPerBar), number (u, bpm));
        }
    }

    l->frames += n;
}

static void cleanup (LV2_Handle h)
{
    Logger* l = h;
    munmap (l->text, textCapacity);
    free (l);
}

static const LV2_Descriptor descriptor = { LOGGER_URI, instantiate, connect_port, NULL, run, NULL, cleanup,
                                           NULL };

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (uint32_t index) { return index == 0 ? &descriptor : NULL; }
