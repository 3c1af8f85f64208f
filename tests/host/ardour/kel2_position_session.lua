-- Plays one song in a headless Ardour session whose only track holds the tests' LV2 logger, which writes down every
-- position Ardour hands an LV2 plug-in (into the file KEL2_LV2_LOG names).
-- ardour7-lua kel2_position_session.lua SONG_FILE SESSION_FOLDER
-- The song file's lines: "rate R", "block N", "tempo BEAT COUNT NOTE RAMPS FRAME", "meter BEAT BEATS NOTE FRAME",
-- "play FROM TO FROM_FRAME TO_FRAME", beats in quarter notes from the song's start; Ardour places the beats on its own
-- map, and the frames are not read.

local kel2 = dofile ((debug.getinfo (1, "S").source:match ("^@(.*/)") or "") .. "kel2_ardour.lua")
local fail = kel2.fail

local song_file, folder = arg[1], arg[2]
local SOURCE = ARDOUR.TransportRequestSource.TRS_UI
local LOGGER = "urn:kel2:test:logger"

local song = { tempos = {}, meters = {} }
for line in io.lines (song_file) do
	local words = {}
	for word in line:gmatch ("%S+") do words[#words + 1] = word end
	local kind, values = words[1], {}
	for k = 2, #words do values[k - 1] = tonumber (words[k]) end
	if kind == "rate" then song.rate = values[1]
	elseif kind == "block" then song.block = values[1]
	elseif kind == "tempo" then song.tempos[#song.tempos + 1] = values
	elseif kind == "meter" then song.meters[#song.meters + 1] = values
	elseif kind == "play" then song.from, song.to = values[1], values[2]
	else fail ("the song file says %s", line) end
end
if not (song.rate and song.block and song.from and #song.tempos > 0) then fail ("the song file lacks a line") end

kel2.start_fast_dummy (song.block)
AudioEngine:set_sample_rate (song.rate)
if not create_session (folder, "kel2-positions", song.rate) then fail ("no session in %s", folder) end
if Session:nominal_sample_rate () ~= song.rate then fail ("rate %d, not %d", Session:nominal_sample_rate (), song.rate) end
if Session:get_block_size () ~= song.block then fail ("buffer size %d, not %d", Session:get_block_size (), song.block) end

local info = ARDOUR.LuaAPI.new_plugin_info (LOGGER, ARDOUR.PluginType.LV2)
if info:isnil () then fail ("Ardour does not know the logger %s", LOGGER) end
local tracks = Session:new_midi_track (ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1),
	ARDOUR.ChanCount (ARDOUR.DataType ("audio"), 2), false, info, nil, nil, 1, "kel2-positions",
	ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false)
if tracks:empty () then fail ("no track for the logger") end
kel2.run_without_latency ()

local function at_beat (beat)
	return Temporal.timepos_t.from_ticks (math.floor (Temporal.ticks_per_beat * beat + 0.5))
end

-- Meters first: a tempo point keeps its bar and beat when a meter before it changes.
local tm = Temporal.TempoMap.fetch_writable ()
for _, m in ipairs (song.meters) do tm:set_meter (Temporal.Meter (m[2], m[3]), at_beat (m[1])) end
local points = {}
for k, t in ipairs (song.tempos) do points[k] = tm:set_tempo (Temporal.Tempo (t[2], t[2], t[3]), at_beat (t[1])) end
for k, t in ipairs (song.tempos) do tm:set_ramped (points[k], t[4] == 1) end
Temporal.TempoMap.update (tm)
tm = Temporal.TempoMap.read ()

local WAIT, waited = 120, 0
local function wait_until (condition, what)
	while not condition () do
		if waited > WAIT then fail ("%s did not come", what) end
		sleep (0.01)
		waited = waited + 0.01
	end
end

local start = tm:sample_at (at_beat (song.from))
local asked = -1
wait_until (function ()
	if Session:transport_sample () == start and not Session:transport_rolling () then return true end
	if waited - asked >= 1 then
		Session:request_locate (start, false, ARDOUR.LocateTransportDisposition.MustStop, SOURCE)
		asked = waited
	end
	return false
end, "the locate to " .. start)

Session:request_roll (SOURCE)
-- Two blocks past the last beat, so that every block of the song is written down.
local past = tm:sample_at (at_beat (song.to)) + 2 * song.block
wait_until (function () return Session:transport_sample () >= past end, "sample " .. past)
Session:request_stop (false, false, SOURCE)
wait_until (function () return not Session:transport_rolling () end, "the stop")
print (string.format ("played from sample %d to %d", start, Session:transport_sample ()))

close_session ()
quit ()
