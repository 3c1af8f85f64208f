/*
 * Shared helpers for the recorder tests: builders for sample-timed MIDI messages, a driver that
 * feeds OrvSeqCol2_RecorderEngine block by block as the host transport would, a small Standard
 * MIDI File parser, and note pairing so that a file read by that parser and by JUCE can be
 * compared. A test calls arm, then start, then play, then stoppedBlock, and reads the result with
 * finishedTake or the engine's writeFinishedTakeFile. The parser keeps absolute ticks and full
 * status bytes so events compare directly with expected lists.
 */
#pragma once

#include "sequencer/OrvSeqCol2_RecorderEngine.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace recorder_test
{
// A message the sequencer sends, at a sample of the host's timeline counted from the block
// in which the transport run starts.
struct TimedMessage
{
    // Counted from sample 0 of the run's first block, including any start offset, not from where
    // the sequencer starts.
    juce::int64 sample;
    std::vector<juce::uint8> bytes;
};

// Channel is 1-based; nothing is range-checked, and the values are simply cast to bytes.
inline TimedMessage noteOn (juce::int64 sample, int key, int velocity = 100, int channel = 1)
{
    return { sample, { (juce::uint8) (0x90 + channel - 1), (juce::uint8) key, (juce::uint8) velocity } };
}

inline TimedMessage noteOff (juce::int64 sample, int key, int channel = 1)
{
    return { sample, { (juce::uint8) (0x80 + channel - 1), (juce::uint8) key, 0 } };
}

inline TimedMessage controller (juce::int64 sample, int number, int value)
{
    // Always on channel 1 (status 0xb0).
    return { sample, { 0xb0, (juce::uint8) number, (juce::uint8) value } };
}

// Drives the recorder the way the main engine does: prepare and tempo, reset in the first
// block of a run, processBlock last in every started block, and in the first stopped block
// setRecArmOffIfNecessary followed by the state value 0.
class RecorderDriver
{
public:
    // Prepares the engine with two channels and the block size as its largest block; engine is
    // already built by its member initializer when this body runs.
    RecorderDriver (double sampleRateToUse, double bpmToUse, int blockSizeToUse = 512)
        : sampleRate (sampleRateToUse)
        , bpm (bpmToUse)
        , blockSize (blockSizeToUse)
    {
        engine->prepare ({ sampleRate, (juce::uint32) blockSize, 2 });
        engine->setBpm (bpm);
    }

    // Stores the length before setting the arm flag. A length of 0 gives a 128-bar take, per the
    // take-file tests.
    void arm (int bars)
    {
        model.recordLength.store (bars);
        model.recArmed.store (true);
    }

    // The first started block comes after this; startOffset is the sample of that block at
    // which the sequencer starts.
    void start (double ppq = 0.0, int startOffset = 0)
    {
        // Resets the sample count so a pattern's samples count from the next block, and re-enables
        // the one-time setRecArmOffIfNecessary call in stoppedBlock.
        startPpq = ppq;
        firstBlockOffset = startOffset;
        played = 0;
        recArmOffPending = true;
        engine->reset();
    }

    void play (const std::vector<TimedMessage>& pattern, juce::int64 numSamples)
    {
        // Splits numSamples into blocks of blockSize with a shorter last block, continuing from
        // where an earlier play stopped; 30208 samples at 512 make 59 full blocks.
        for (const auto end = played + numSamples; played < end;)
        {
            const auto n = (int) juce::jmin ((juce::int64) blockSize, end - played);
            juce::MidiBuffer out;

            // Each message whose sample falls in this block is sent at its position inside the
            // block; a message outside the played range is never sent.
            for (const auto& m : pattern)
                if (m.sample >= played && m.sample < played + n)
                    out.addEvent (m.bytes.data(), (int) m.bytes.size(), (int) (m.sample - played));

            // Only the run's first block carries the start offset.
            const auto offset = played == 0 ? firstBlockOffset : 0;
            // The song position is the start's from the sample at which the sequencer started.
            const auto sinceStart = juce::jmax ((juce::int64) 0, played - firstBlockOffset);
            // Quarters played since the start: at 120 bpm and 48 kHz, 24000 samples add 24000 *
            // 120 / 2880000 = 1. Samples before the start offset clamp to 0, so the first block
            // reports startPpq.
            const auto ppq = startPpq + (double) sinceStart * bpm / (60.0 * sampleRate);
            engine->processBlock (out, offset, ppq, n);
            played += n;
        }
    }

    // A block of the stopped transport.
    void stoppedBlock()
    {
        // setRecArmOffIfNecessary runs only in the first stopped block after a start; the state is
        // set to 0 on every call.
        if (recArmOffPending)
        {
            recArmOffPending = false;
            engine->setRecArmOffIfNecessary();
        }

        model.setRecState (0);
    }

    // Holds the exchange's reader only while taking the take out; the returned sequence belongs to
    // the caller.
    juce::MidiMessageSequence finishedTake() const
    {
        const MidiRecTakeExchange::ScopedReader reader (engine->getTakeExchange());
        return reader.getTake();
    }

    // Must stay declared before engine, which is constructed from it.
    MidiRecData model;
    std::unique_ptr<OrvSeqCol2_RecorderEngine> engine = std::make_unique<OrvSeqCol2_RecorderEngine> (model);
    const double sampleRate, bpm;
    const int blockSize;

private:
    double startPpq = 0.0;
    int firstBlockOffset = 0;
    juce::int64 played = 0;
    // Starts true, so a stoppedBlock without any start still makes the call once.
    bool recArmOffPending = true;
};

//==============================================================================
// A Standard MIDI File reader of its own, to read the files without JUCE.
struct SmfEvent
{
    // Absolute tick, the sum of the deltas so far.
    juce::int64 tick;
    std::vector<juce::uint8> bytes; // status byte included, also under running status

    bool operator== (const SmfEvent& other) const { return tick == other.tick && bytes == other.bytes; }
};

struct SmfFile
{
    // format stays -1 until a header is read.
    int format = -1, division = 0;
    std::vector<std::vector<SmfEvent>> tracks;
};

// Reads a byte vector front to back and throws on reading past its end; it keeps a reference, so
// the vector must outlive it.
class ByteCursor
{
public:
    explicit ByteCursor (const std::vector<juce::uint8>& d)
        : data (d)
    {
    }

    juce::uint8 byte()
    {
        if (pos >= data.size())
            throw std::runtime_error ("unexpected end of file");

        return data[pos++];
    }

    // Up to four bytes fit; more would shift the first ones out.
    juce::uint32 bigEndian (int numBytes)
    {
        juce::uint32 v = 0;

        for (int i = 0; i < numBytes; ++i)
            v = (v << 8) | byte();

        return v;
    }

    // Seven bits per byte, with the high bit set on all but the last byte: 0x87 0x40 gives 7 * 128
    // + 64 = 960.
    juce::uint32 vlq()
    {
        juce::uint32 v = 0;

        for (int i = 0; i < 4; ++i)
        {
            const auto b = byte();
            v = (v << 7) | (b & 0x7fu);

            if ((b & 0x80) == 0)
                return v;
        }

        throw std::runtime_error ("variable-length quantity longer than four bytes");
    }

    std::string chunkType()
    {
        std::string s;
        for (int i = 0; i < 4; ++i)
            s += (char) byte();
        return s;
    }
    size_t position() const { return pos; }
    bool atEnd() const { return pos >= data.size(); }

private:
    const std::vector<juce::uint8>& data;
    size_t pos = 0;
};

// Program change (0xc0) and channel pressure (0xd0) have one data byte; every other status counts
// as two.
inline int channelMessageDataBytes (juce::uint8 status)
{
    const auto kind = status & 0xf0;
    return (kind == 0xc0 || kind == 0xd0) ? 1 : 2;
}

// Parses the header and each track chunk into events with absolute ticks. It throws
// std::runtime_error on a bad chunk, a track length that disagrees with its events, or trailing
// bytes.
inline SmfFile readSmf (const std::vector<juce::uint8>& data)
{
    ByteCursor in (data);
    SmfFile file;

    // The header length must be exactly 6.
    if (in.chunkType() != "MThd" || in.bigEndian (4) != 6)
        throw std::runtime_error ("no header chunk");

    file.format = (int) in.bigEndian (2);
    const auto numTracks = (int) in.bigEndian (2);
    file.division = (int) in.bigEndian (2);

    for (int t = 0; t < numTracks; ++t)
    {
        if (in.chunkType() != "MTrk")
            throw std::runtime_error ("no track chunk");

        const auto chunkLength = in.bigEndian (4);
        // The track ends where its length says, and events are read until this position.
        const auto end = in.position() + chunkLength;
        std::vector<SmfEvent> events;
        juce::int64 tick = 0;
        juce::uint8 runningStatus = 0;

        while (in.position() < end)
        {
            tick += in.vlq();
            SmfEvent e { tick, {} };
            // Either a status byte or, under running status, the first data byte.
            auto first = in.byte();

            // Meta and system-exclusive events cancel running status.
            if (first == 0xff)
            {
                runningStatus = 0;
                e.bytes.push_back (first);
                e.bytes.push_back (in.byte());
                const auto length = in.vlq();
                e.bytes.push_back ((juce::uint8) length); // lengths here stay below 128

                for (juce::uint32 i = 0; i < length; ++i)
                    e.bytes.push_back (in.byte());
            }
            else if (first == 0xf0 || first == 0xf7)
            {
                runningStatus = 0;
                // System-exclusive data is stored without its length.
                e.bytes.push_back (first);

                for (auto length = in.vlq(); length > 0; --length)
                    e.bytes.push_back (in.byte());
            }
            else
            {
                // A data byte: the last channel status applies and is put in front, so each event
                // holds its status.
                if (first < 0x80)
                {
                    if (runningStatus == 0)
                        throw std::runtime_error ("running status without a status");

                    e.bytes.push_back (runningStatus);
                    e.bytes.push_back (first);
                }
                else
                {
                    // A new status is remembered for running status, and its first data byte is
                    // read.
                    runningStatus = first;
                    e.bytes.push_back (first);
                    e.bytes.push_back (in.byte());
                }

                if (channelMessageDataBytes (runningStatus) == 2)
                    e.bytes.push_back (in.byte());
            }

            events.push_back (e);
        }

        // An event that ran past the chunk's end leaves the position beyond end.
        if (in.position() != end)
            throw std::runtime_error ("track length does not match its events");

        file.tracks.push_back (events);
    }

    if (! in.atEnd())
        throw std::runtime_error ("bytes after the last track");

    return file;
}

// Returns an empty vector if the file cannot be read or is empty, so callers test for absence with
// empty().
inline std::vector<juce::uint8> readBytes (const juce::File& file)
{
    juce::MemoryBlock block;

    if (! file.loadFileAsData (block) || block.isEmpty())
        return {};

    const auto* p = static_cast<const juce::uint8*> (block.getData());
    return { p, p + block.getSize() };
}

//==============================================================================
// A note from its note-on to the note-off that ends it; an unended note has offTick -1.
struct Note
{
    // Ticks of the note-on and of the note-off; channel is 1-based.
    juce::int64 onTick, offTick;
    int channel, key, velocity;

    bool operator== (const Note& other) const
    {
        return onTick == other.onTick && offTick == other.offTick && channel == other.channel && key == other.key
            && velocity == other.velocity;
    }
};

// Pairs note-ons with later note-offs of the same channel and key, first in first out.
inline std::vector<Note> pairNotes (const std::vector<SmfEvent>& events)
{
    std::vector<Note> notes;
    // Open notes per channel and key, oldest first: note-ons at 0 and 10 and note-offs at 20 and
    // 30 on one key give the notes 0–20 and 10–30.
    std::map<std::pair<int, int>, std::vector<size_t>> open;

    for (const auto& e : events)
    {
        // Meta and system events start with 0xf0 to 0xff and are skipped here.
        const auto kind = e.bytes[0] & 0xf0;

        if (kind != 0x80 && kind != 0x90)
            continue;

        const std::pair<int, int> id { (e.bytes[0] & 0x0f) + 1, e.bytes[1] };

        // A note-on with velocity 0 counts as a note-off.
        if (kind == 0x90 && e.bytes[2] > 0)
        {
            open[id].push_back (notes.size());
            notes.push_back ({ e.tick, -1, id.first, id.second, e.bytes[2] });
        }
        else if (! open[id].empty())
        {
            // Only reached when a note is open; a note-off with nothing open is ignored.
            notes[open[id].front()].offTick = e.tick;
            open[id].erase (open[id].begin());
        }
    }

    return notes;
}

// The same notes as JUCE reads them.
inline std::vector<Note> readNotesWithJuce (const juce::File& file)
{
    // JUCE's MidiFile keeps timestamps in ticks after reading, and they are rounded here to whole
    // ticks; a failed read or a track count other than one gives no notes.
    juce::FileInputStream stream (file);
    juce::MidiFile midiFile;

    if (! midiFile.readFrom (stream) || midiFile.getNumTracks() != 1)
        return {};

    std::vector<SmfEvent> events;

    for (const auto* holder : *midiFile.getTrack (0))
    {
        const auto& m = holder->message;
        const auto* raw = m.getRawData();
        events.push_back ({ juce::roundToInt (m.getTimeStamp()), { raw, raw + m.getRawDataSize() } });
    }

    return pairNotes (events);
}
}
