-- Plays ORV-KEL2 in a headless Ardour session on the dummy back end and writes the MIDI it sends.
-- ardour7-lua kel2_session.lua create|reload SESSION_FOLDER BUFFER_SIZE LV2|VST3 PLUGIN_ID EVENTS_FILE
--   create: a new session with a MIDI track holding the plug-in and, after it, the MIDI tap; plays two
--           bars from the start with the plug-in's defaults, then sets "Global Octave" to 3 and saves.
--   reload: loads the saved session and plays two bars from the start again.
-- Each events line: run, timeline sample, status, data 1, data 2.

local mode, folder, buffer_size, format, plugin_id, events_file = arg[1], arg[2], tonumber (arg[3]), arg[4], arg[5], arg[6]
local RATE, BAR, NAME, TAP = 48000, 96000, "kel2", "KEL2 MIDI Tap"
local SOURCE = ARDOUR.TransportRequestSource.TRS_UI

local function fail (...)
	print ("FAIL: " .. string.format (...))
	io.stdout:flush ()
	os.exit (1)
end

AudioEngine:set_backend ("None (Dummy)", "Unit-Test", "")
AudioEngine:set_buffer_size (buffer_size)

local session = (mode == "create") and create_session (folder, NAME, RATE) or load_session (folder, NAME)
if not session then fail ("no session in %s", folder) end
if Session:get_block_size () ~= buffer_size then fail ("buffer size %d, not %d", Session:get_block_size (), buffer_size) end

local track
if mode == "create" then
	local kind = (format == "VST3") and ARDOUR.PluginType.VST3 or ARDOUR.PluginType.LV2
	local info = ARDOUR.LuaAPI.new_plugin_info (plugin_id, kind)
	if info:isnil () then fail ("Ardour does not know the %s plug-in %s", format, plugin_id) end
	local tracks = Session:new_midi_track (ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1), ARDOUR.ChanCount (ARDOUR.DataType ("audio"), 2),
		false, info, nil, nil, 1, NAME, ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false)
	if tracks:empty () then fail ("no track") end
	track = tracks:front ()
	local tap = ARDOUR.LuaAPI.new_luaproc (Session, TAP)
	if tap:isnil () or track:add_processor_by_index (tap, 1, nil, true) ~= 0 then fail ("no MIDI tap after the plug-in") end
	-- Without outputs the track runs without latency compensation: the tap's positions are the plug-in's.
	Session:master_out ():output ():disconnect_all (nil)
else
	track = Session:route_by_name (NAME):to_track ()
	if track:isnil () then fail ("the reloaded session has no track %s", NAME) end
end

local plugin, tap
for i = 0, 16 do
	local insert = track:nth_processor (i):to_insert ()
	if not insert:isnil () then
		if insert:plugin (0):name () == TAP then tap = insert elseif not plugin then plugin = insert end
	end
end
if not plugin or not tap then fail ("the track lacks the plug-in or the tap") end

-- "Global Octave": a VST3 control input runs 0..1 for octaves 0..4; an LV2 parameter is a property.
local function set_octave (octave)
	local p = plugin:plugin (0)
	for n = 0, 4000 do
		local id, found = p:nth_parameter (n, true)
		if not found[2] then break end
		if p:parameter_is_input (id) and p:parameter_label (id) == "Global Octave" then
			return ARDOUR.LuaAPI.set_processor_param (plugin, n, octave / 4)
		end
	end
	local automatable = plugin:to_automatable ()
	for urid = 1, 30000 do
		local control = automatable:automation_control (Evoral.Parameter (8, 0, urid), false)
		if not control:isnil () and control:desc ().label == "Global Octave" then
			control:set_value (octave, PBD.GroupControlDisposition.NoGroup)
			return true
		end
	end
	return false
end

local shm = tap:plugin (0):to_luaproc ():shmem ()
local out = io.open (events_file, "a")

local function play (run, samples)
	Session:request_locate (0, false, ARDOUR.LocateTransportDisposition.MustStop, SOURCE)
	local waited = 0
	while (Session:transport_sample () ~= 0 or Session:transport_rolling ()) and waited < 10 do sleep (0.05); waited = waited + 0.05 end
	sleep (0.3)
	shm:clear ()
	Session:request_roll (SOURCE)
	while not Session:transport_rolling () and waited < 20 do sleep (0.01); waited = waited + 0.01 end
	local start = AudioEngine:processed_samples ()
	while AudioEngine:processed_samples () - start < samples and waited < 60 do sleep (0.01); waited = waited + 0.01 end
	Session:request_stop (false, false, SOURCE)
	while Session:transport_rolling () and waited < 70 do sleep (0.02); waited = waited + 0.02 end
	local a = shm:to_int (0):array ()
	if a[2] ~= 0 then fail ("the tap overflowed") end
	for k = 0, a[1] - 1 do
		local at = 2 + k * 4
		out:write (string.format ("%s\t%d\t%d\t%d\t%d\n", run, a[at + 1], a[at + 2], a[at + 3], a[at + 4]))
	end
	out:flush ()
	print (string.format ("%s: %d MIDI events", run, a[1]))
end

if mode == "create" then
	play ("create-" .. buffer_size, 2 * BAR + 3000)
	if not set_octave (3) then fail ("no 'Global Octave' parameter") end
	sleep (0.3)
	if Session:save_state ("", false, false, false, false, false) ~= 0 then fail ("the session was not saved") end
else
	play ("reload-" .. buffer_size, 2 * BAR + 3000)
end

out:close ()
close_session ()
quit ()
