ardour {
	["type"]    = "dsp",
	name        = "KEL2 MIDI Tap",
	category    = "Utility",
	license     = "MIT",
	author      = "ORV-KEL2 tests",
	description = [[Passes MIDI on and keeps each event with its position on the timeline in shared memory]]
}

-- Shared memory, 32-bit integers: [1] events kept, [2] 1 when full; then per event its timeline
-- position, status, data 1 and data 2.
local HEADER, FIELDS, CAPACITY = 2, 4, 8192

function dsp_ioconfig ()
	return { { midi_in = 1, midi_out = 1, audio_in = -1, audio_out = -1 } }
end

function dsp_init (rate)
	self:shmem ():allocate (HEADER + CAPACITY * FIELDS)
	self:shmem ():clear ()
end

function dsp_configure (ins, outs)
	n_out = outs
end

function dsp_runmap (bufs, in_map, out_map, n_samples, offset)
	ARDOUR.DSP.process_map (bufs, n_out, in_map, out_map, n_samples, offset)
	local midi = in_map:get (ARDOUR.DataType ("midi"), 0)
	if midi == ARDOUR.ChanMapping.Invalid or not Session:transport_rolling () then return end

	local shm = self:shmem ():to_int (0):array ()
	local cycle_start = Session:transport_sample ()
	for _, e in pairs (bufs:get_midi (midi):table ()) do
		local n = shm[1]
		if n >= CAPACITY then shm[2] = 1; return end
		local bytes = e:buffer ():array ()
		local at = HEADER + n * FIELDS
		shm[at + 1] = cycle_start + e:time ()
		shm[at + 2] = bytes[1]
		shm[at + 3] = e:size () > 1 and bytes[2] or 0
		shm[at + 4] = e:size () > 2 and bytes[3] or 0
		shm[1] = n + 1
	end
end
