-- The window library: what every screen script finds in the window script.
--
-- Constants for layout, buttons, message codes and the game-state and settings keys; the
-- language in which windows are written (a table per window: string keys are its style,
-- the array part lists functions that build its contents); and the calls that run a
-- screen: push a modal window, build it from a file, wait for messages until it closes,
-- answer a value. The coroutine waits in HandleGetMessage (a native function) and gets
-- back a message, a message and a command, or nothing after a timeout.
--
-- Files are read protected: a file that fails to build logs its error (with its name and
-- line), and the windows it had built and its half-built modal window go again.

LUA_PATH = "?;../?;../../?"

-- Layout and buttons.
kHAlignLeft = 0
kHAlignCenter = 1
kHAlignRight = 2
kVAlignTop = 0
kVAlignCenter = 4
kVAlignBottom = 8
kPush = 0
kToggle = 1
kRadio = 2
kAllLayers = -1
kCenter = 80000
kMax = 160000
kDefault = 128
kPushButtonAlignment = kHAlignCenter + kVAlignCenter
kRadioButtonAlignment = kHAlignLeft + kVAlignCenter
kToggleButtonAlignment = kHAlignCenter + kVAlignCenter

-- Message codes.
kGeneric = 0
kCloseWindow = kGeneric + 1
kDefaultAction = kCloseWindow + 1
kButtonPress = kDefaultAction + 1
kPressAnyKey = kButtonPress + 1
kQuitNow = kPressAnyKey + 1
kModalClosed = kQuitNow + 1
kTextEditChanged = kModalClosed + 1
kCommandOnly = kTextEditChanged + 1
kSliderValChanged = kCommandOnly + 1
kSliderMouseUp = kSliderValChanged + 1
kSliderPageUp = kSliderMouseUp + 1
kSliderPageDown = kSliderPageUp + 1
kUserMessageBase = 1000

-- Game-state keys.
kCmdLine = "cmdline"
kLevel = "level"
kSubLevel = "sublevel"
kPause = "pause"
kMute = "mute"
kBreakNow = "breaknow"
kScore = "score"
kGameMode = "gamemode"
kGameOver = "gameover"
kRestartButton = "restartbutton"
kSystemMode = "systemmode"
kMaxLevel = "maxlevel"

gReturnValue = nil

-- Settings keys.
kCheatMode = "cheatmode"
kComputerId = "computerid"
kInstallKey = "installkey"
kGameName = "gamename"
kGameVersion = "version"
kEncryptionKey = "encryptionkey"
kHiscoreLocalOnly = "hiscorelocal"
kHiscoreAnonymous = "hiscoreanon"

idtable = {}
gParent = {}
gCurrentDefaultStyle = {}
gCurID = 100
gBeginGroup = 0

function Color( r, g, b, a )
  if a == nil then a = 255 end
  return { r / 255, g / 255, b / 255, a / 255 }
end

function FColor( r, g, b, a )
  if a == nil then a = 1 end
  return { r, g, b, a }
end

function Push( w )
  table.insert( gParent, 1, w )
end

function Pop()
  table.remove( gParent, 1 )
end

-- Creates the window the table describes inside the current window, builds its contents
-- inside it and returns to the enclosing window. A type without a class creates nothing
-- (GenericCreate logs it), and then nothing of the table is built.
function DoWindow( spec )
  spec.beginGroup = gBeginGroup
  gBeginGroup = 0
  if GenericCreate( spec ) then
    MakeDialog( spec )
    PopWindow()
  end
end

function DoDialogCommand( i, f )
  if type( f ) == "function" then
    f()
  else
    _ALERT( "window table entry " .. i .. " is a " .. type( f ) .. ", not a function; skipped" )
  end
end

-- Builds a window's contents into the current window; style changes made by the contents
-- end with it.
function MakeDialog( spec )
  local saved = gCurrentDefaultStyle
  if spec.name ~= nil and spec.name ~= "" then
    SetWindowName( spec.name )
  end
  local n = table.getn( spec )
  for i = 1, n do
    DoDialogCommand( i, spec[i] )
  end
  typename = spec.typename
  SetDefaultStyle( saved )
  if typename then
    PostCreate( spec, typename )
  end
end

-- A hook a script may replace: called with each window table as its type function reads it.
function Creating( name, spec )
end

function SetBeginGroup()
  gBeginGroup = 1
end

function BeginGroup()
  return function() SetBeginGroup() end
end

-- The key's value in the table, else in the default style and its parents. A false value
-- counts as absent.
function GetTag( t, key, nested )
  local value = t[key]
  if value then
    return value
  end
  if nested == nil then
    return GetTag( gCurrentDefaultStyle, key, true )
  end
  if t.parent then
    return GetTag( t.parent, key, true )
  end
  return nil
end

function SetDefaultStyle( s )
  gCurrentDefaultStyle = s
end

function SetStyle( s )
  return function() SetDefaultStyle( s ) end
end

function AppendStyle( s )
  return function()
    s.parent = gCurrentDefaultStyle
    SetDefaultStyle( s )
  end
end

function SetFocus( name )
  RealSetFocus( name )
end

function SetDefault( x )
  return function() end
end

function DistributeX( n )
  divisor = n + 1
  d = {}
  for i = 1, n do
    d[i] = i / divisor * gDialogWidth
  end
  return d
end

function DistributeY( n )
  local t = {}
  for i = 1, n do
    t[i] = i / ( n + 1 ) * gDialogHeight
  end
  return t
end

-- The ids of the modal windows a wait is under way for (a count each: the same window may
-- be waited for by nested waits), and those of them that closed while the coroutine was
-- busy waiting for another one. Only awaited ids are noted: a screen nobody waits for
-- (a level, the pause screen) closes without a trace, so the table stays as small as the
-- waits under way.
gAwaitedWindows = {}
gClosedWindows = {}

local function _Await( id, step )
  local count = ( gAwaitedWindows[id] or 0 ) + step
  if count > 0 then
    gAwaitedWindows[id] = count
  else
    gAwaitedWindows[id] = nil
    gClosedWindows[id] = nil
  end
end

function _NoteClosed( id )
  if gAwaitedWindows[id] then
    gClosedWindows[id] = true
  end
end

-- Waits until the modal window with that id string has closed, also when it closed while
-- the coroutine was busy waiting for another one, or before the wait began.
function WaitForCloseMessage( id )
  _Await( id, 1 )
  if not _IsModalOpen( id ) then
    gClosedWindows[id] = true
  end
  while true do
    local m = WaitForMessage()
    if m ~= nil then
      gLastMessage = m
      if m.type == kModalClosed then
        if m.name == id then
          break
        end
        _NoteClosed( m.name )
      end
    end
    if gClosedWindows[id] then
      break
    end
  end
  -- A nested wait for the same window ends with this one.
  gClosedWindows[id] = true
  _Await( id, -1 )
end

-- Runs a file's chunk protected (_RunScreen logs an error and takes out what the chunk had
-- built); on failure also pops the modal window `id` (when given).
function _BuildScreen( chunk, id )
  if _RunScreen( chunk ) then
    return true
  end
  if id then
    DoPopModal( id )
  end
  return false
end

function DoModal( file )
  local chunk = _LoadScreen( file )
  if not chunk then
    return nil
  end
  local id = PushModal( file )
  if not _BuildScreen( chunk, id ) then
    return nil
  end
  DoFitToChildren()
  WaitForCloseMessage( id )
  local value = gReturnValue
  gReturnValue = nil
  return value
end

function DoMainWindow( file )
  local chunk = _LoadScreen( file )
  if not chunk then
    return
  end
  local id = PushModal( file )
  local depth = GetWindowDepth()
  if not _BuildScreen( chunk, id ) then
    return
  end
  DoFitToChildren()
  while true do
    local m = WaitForMessage()
    if m ~= nil then
      gLastMessage = m
      if GetWindowDepth() < depth then
        return
      end
    end
  end
end

function ModalReturn( v )
  gReturnValue = v
end

function DisplaySplash( movie, image, duration )
  local id = PushModal( "DisplaySplash" )
  local translate = GetTag( {}, "translate" ) or false
  local allowInput = GetTag( {}, "allowInput" ) or false
  inMovie = StartMovie( movie, translate, allowInput )
  local stop = GetTimer() + duration
  local disableAbort = GetTag( {}, "disableAbort" ) or false
  local showing = true
  if not inMovie then
    local overlay = GetTag( {}, "splashoverlay" ) or Group( {} )
    if image == nil then
      PopModal( id )
      return
    end
    MakeDialog( { Bitmap( { name = "splashimage", image = image, overlay } ) } )
    UpdateWindow()
    Pause( 50 )
    UpdateWindow()
    Pause( 50 )
    showing = ImageLoaded( "splashimage" )
  end
  while showing do
    local m = WaitForMessage( 1 )
    if not inMovie and GetTimer() > stop then
      break
    end
    if m ~= nil then
      if m.type == kCloseWindow then
        break
      end
      if m.type == kModalClosed then
        if m.name == id then
          break
        end
        _NoteClosed( m.name )
      end
      if not disableAbort and m.type == kPressAnyKey then
        break
      end
    end
    if inMovie and not IsMoviePlaying() then
      break
    end
  end
  if inMovie then
    StopMovie()
  end
  PopModal( id )
end

function FlushMessages()
  local m
  repeat
    m = HandleGetMessage( 1 )
  until m == nil
  gCommandQueue = {}
  gMessageQueue = {}
end

gCommandQueue = {}
gMessageQueue = {}

-- The next message: the newest queued one unless `fresh` is given, else one that arrives
-- within `timeout` ms (nil after the timeout). A command that came with it, or else the
-- newest queued command, runs first.
function WaitForMessage( timeout, fresh )
  local n = table.getn( gMessageQueue )
  if not fresh and n > 0 then
    message = gMessageQueue[n]
    table.remove( gMessageQueue, n )
    return message
  end
  local m, command = HandleGetMessage( timeout )
  if command then
    gYieldResult = command()
  else
    local c = table.getn( gCommandQueue )
    if c > 0 then
      local queued = gCommandQueue[c]
      table.remove( gCommandQueue, c )
      gYieldResult = queued()
    end
  end
  return m
end

function Yield()
  coroutine.yield()
end

-- Runs a file from the assets folder and answers its results; an error is logged and the
-- windows the file had built go again.
function ReadFile( f )
  local chunk = _LoadScreen( f )
  if chunk then
    return _Results( _RunScreen( chunk ) )
  end
end

function _Results( ok, ... )
  if ok then
    return unpack( arg )
  end
end

function CloseWindow( v )
  PostMessage( CreateCloseMessage() )
  if v then
    ModalReturn( v )
  end
end

function CustomCreator( x )
end

function GetString( label, a1, a2, a3, a4, a5 )
  return _GetString( label, a1 or "", a2 or "", a3 or "", a4 or "", a5 or "" )
end

function SetBitmap( name, image, scale )
  _SetBitmap( name, image, scale or 1 )
end

function PopModal( id )
  DoPopModal( id )
end

-- Rebuilds the top modal window from another file. A file that fails leaves it empty.
function SwapToModal( file )
  local chunk = _LoadScreen( file )
  if not chunk then
    return
  end
  ClearModalChildren()
  if _BuildScreen( chunk, nil ) then
    DoFitToChildren()
  else
    ClearModalChildren()
  end
end

gDialogTable = {}

function DisplayDialog( t )
  local file = t[1]
  if file == nil or file == "" then
    DebugOut( "DisplayDialog called with empty script; aborting" )
    return
  end
  local chunk = _LoadScreen( file )
  if not chunk then
    return nil
  end
  local id = PushModal( file )
  gDialogTable = t
  if not _BuildScreen( chunk, id ) then
    return nil
  end
  WaitForCloseMessage( id )
  local value = gReturnValue
  gReturnValue = nil
  return value
end

-- The command a dialog hands the coroutine: it waits for that dialog to close.
function _DialogWaiter( id )
  return function() WaitForCloseMessage( id ) end
end

function SelectLayer( n )
  return function() DoSelectLayer( n ) end
end

function Group( t )
  return function() MakeDialog( t ) end
end

function FitToChildren()
  return function() DoFitToChildren() end
end

-- Waits `ms`; messages that come meanwhile are kept for later, except that with
-- `abortOnKey` a click or key no window took ends the pause.
function Pause( ms, abortOnKey )
  if abortOnKey == nil then
    abortOnKey = false
  end
  local stop = GetTimer() + ms
  while GetTimer() < stop do
    local m = WaitForMessage( stop - GetTimer(), true )
    if m ~= nil then
      if abortOnKey == true and m.type == kPressAnyKey then
        return
      end
      table.insert( gMessageQueue, m )
    end
  end
end

function SetState( key, value )
  if type( value ) == "boolean" then
    if value then value = 1 else value = 0 end
  end
  _SetState( tostring( key ), tostring( value ) )
end

function RegisterHotkey( key, button )
  if key and button then
    _RegisterHotkey( key, button )
  end
end
