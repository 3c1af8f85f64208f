#pragma once

// One note of a sequencer step, as a block engine yields it and the main engine holds it
// while it sounds.
struct TrigNoteData
{
    // A note-on of velocity 0 is a note-off, so a note never carries less than what rounds
    // to MIDI velocity 1.
    static constexpr float minVelocity = 1.0f / 127.0f;

    TrigNoteData() = default;

    TrigNoteData (int noteNumber, float noteVelocity, int noteLength, bool isTied, int midiChannel,
                  int stepOffset = 0) noexcept
        : note (noteNumber)
        , velocity (noteVelocity)
        , length (noteLength)
        , tie (isTied)
        , channel (midiChannel)
        , offset (stepOffset)
    {
    }

    int note = -1; // 0..127, -1 none
    float velocity = 0.0f; // 0..1
    int length = 0; // samples, counted from the start of the host block in which the note starts
    bool tie = false; // held until the next note
    int channel = 1; // 1..16

    // The host-block sample at which the note's step starts; each note of a host block keeps
    // its own, so the main engine can send each note-on at its own sample.
    int offset = 0;

    // Kept by the main engine while the note sounds: the sample of its note-on, counted like length
    // (at or past the block's end while the note-on waits for a later block), the length it began
    // with, counted from its note-on, and the length counted from the step that began it or, tied
    // into a note of its pitch, last drew it out.
    int onSample = 0;
    int span = 0;
    int lengthFromStep = 0;
};
