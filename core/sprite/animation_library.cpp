#include "core/sprite/animation_library.h"

const char* const kAnimationLibraryChunk = "ganimationscript";

// Frame numbers in the scripts count from 1; the sprite's frames from 0.
const char* const kAnimationLibrarySource = R"lua(
alpha = 1
alphadelta = 0
alphacount = 0
local frameDelay = 16

function delay(ms) frameDelay = ms end
function pause(ms) WaitLuaNextFrame(ms) end
function showFrame() WaitLuaNextFrame(frameDelay) end
function fadeout(n) alphadelta = -alpha / n; alphacount = n end
function fadein(n) alphadelta = (1 - alpha) / n; alphacount = n end
function setAlpha(a) alpha = a; SetAlpha(a) end

function frames(t)
  count = table.getn(t)
  for i = 1, count do
    frame = t[i]
    if alphacount ~= 0 then
      alpha = alpha + alphadelta
      SetAlpha(alpha)
      alphacount = alphacount - 1
      if alphacount == 0 then alphadelta = 0 end
    end
    SetCurrentFrame(frame - 1)
    WaitLuaNextFrame(frameDelay)
  end
end

function loop(n, t)
  for i = 1, n do frames(t) end
end

function run(t)
  local entry = t.anim or "DoAnim"
  if Load(t[1], t.image or "", t.mask or "") then
    local body = loadstring(GetScript() .. "; " .. entry .. "()")
    if body then body() end
  end
end

function die() Die() end
function halt() Pause(true, -1) end
function isPlaying(depth) return IsPlaying(depth or -1) end
function endReferences() end
function stop(depth) Pause(true, depth or -1) end
function random(lo, hi) return Random(lo, hi) end
)lua";
