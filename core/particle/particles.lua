-- The library every particle script state starts with. The build compiles it into the
-- program; the particle system runs it after defining its natives and the empty table
-- ParticleMemberMT, and before the renderer's members and the effect script.
--
-- An effect never computes particle values here. Arithmetic on members and on the values
-- built below makes expression nodes, tables { cmd = operation, params = operands }; a
-- statement hands its node to CompileParam, which appends the node's postfix code to the
-- pending list, and AccumulateInitStream or AccumulateAnimStream moves that code into the
-- stream run on every new particle or on every live particle each update.

-- Blend modes of the 2-D renderer, and the renderer option that takes them.
kBlendNormal = 0
kBlendOpaque = 1
kBlendAdditiveAlpha = 2
kBlendSubtractive = 3
kBlendMultiplicative = 4
kBlendMode = "blendmode"

-- Expression nodes ------------------------------------------------------------------------

local function BinaryNode(name)
  return function(left, right) return CreateValue(name, { left, right }) end
end

-- The operators of every node and member. A comparison metamethod's result is turned into
-- a boolean by the language, so a < b never reaches a particle; effects write fLess and its
-- kin for per-particle comparisons. A plain number written first (1 - pAge, 2 * pVelocity)
-- finds its own type's table before these and fails: effects write Value(1) - pAge and
-- pVelocity * 2.
local operators = {
  __lt = BinaryNode("lt"),
  __le = BinaryNode("le"),
  __add = BinaryNode("add"),
  __sub = BinaryNode("sub"),
  __div = BinaryNode("div"),
  __mul = BinaryNode("mul"),
  -- The language hands a unary operator a second, nil operand; the operation takes one.
  __unm = function(value) return CreateValue("unm", { value }) end,
}

ValueMT = {}
for name, method in pairs(operators) do ValueMT[name] = method end

function CreateValue(name, args)
  local node = { cmd = name, params = args }
  setmetatable(node, ValueMT)
  return node
end

-- Member handles (what Allocate returns) -------------------------------------------------

for name, method in pairs(operators) do ParticleMemberMT[name] = method end

-- handle[k] is float k (from 1) of the member; any other key finds the methods below.
ParticleMemberMT.__index = function(handle, key)
  if type(key) == "number" then
    local offset = GetParticleMemberParts(handle)
    return CreateValue("index", { offset, key })
  end
  return ParticleMemberMT[key]
end

-- member:Init(value) and member:Anim(value): the assignment of value to the member, run on
-- each new particle or on each live particle every update.
local function AssignStatement(handle, value)
  local offset, size = GetParticleMemberParts(handle)
  CompileParameters({ CreateValue("assign", { value, offset, size; n = 3 }) })
end

ParticleMemberMT.Init = function(handle, value)
  AssignStatement(handle, value)
  AccumulateInitStream()
end

ParticleMemberMT.Anim = function(handle, value)
  AssignStatement(handle, value)
  AccumulateAnimStream()
end

-- Per-particle comparisons the other way round.
function fGreater(a, b) return fLess(b, a) end
function fGreaterEqual(a, b) return fLessEqual(b, a) end

-- Statements -------------------------------------------------------------------------------

-- A whole expression as a statement, for operations that act by themselves (fExpire,
-- fDebug, the "newindex" node).
function Init(statement)
  CompileParameters({ statement })
  AccumulateInitStream()
end

function Anim(statement)
  CompileParameters({ statement })
  AccumulateAnimStream()
end

-- Compiles each value in order; answers their widths (nil where one compiled to nothing).
function CompileParameters(values)
  local widths = {}
  for i = 1, table.getn(values) do
    widths[i] = CompileParam(values[i])
  end
  return widths
end

-- Emission ---------------------------------------------------------------------------------

-- Requests num particles, then lets the effect's Create react to them.
function Spawn(num)
  CreateParticles(num)
  Create()
end

-- Literal values -----------------------------------------------------------------------------

local function Literal(numbers)
  setmetatable(numbers, ValueMT)
  return numbers
end

function Value(x) return Literal({ x }) end
function Vec2(x, y) return Literal({ x, y }) end
function Vec3(x, y, z) return Literal({ x, y, z }) end
function Color(r, g, b, a) return Literal({ r, g, b, a }) end

-- Renderer settings ----------------------------------------------------------------------------

function SetBlendMode(mode) SetRendererOption1(kBlendMode, mode) end

function SetTexture(name) _SetTexture(name) end

-- Timing helpers --------------------------------------------------------------------------------

-- A rate function: called with a rate per second and the milliseconds since its last call,
-- it answers how many particles are due. Time that does not yet make a whole particle
-- carries over. A rate that is not above 0 gives none and forgets the time gathered.
function NewParticleGenerator()
  local gathered = 0
  ParticlesPerSecond = function(rate, milliseconds)
    if not (rate > 0) then
      gathered = 0
      return 0
    end
    gathered = gathered + milliseconds
    local due = math.floor(gathered / 1000 * rate)
    gathered = gathered - math.floor(due * 1000 / rate)
    return due
  end
  return ParticlesPerSecond
end

-- A function of elapsed seconds that answers true once the time has run out: from the call
-- after the one that took the remaining time below 0, and on every call after that.
function NewTimeout(seconds)
  local remaining = seconds
  return function(elapsed)
    if remaining < 0 then return true end
    remaining = remaining - elapsed
    return false
  end
end

-- Common members ----------------------------------------------------------------------------------

function RequireVelocity()
  if not pVelocity then pVelocity = Allocate(2) end
end

-- Accelerates every particle downward (positive y) by accel pixels per second squared.
function SetUpGravity(accel)
  RequireVelocity()
  pVelocity:Anim(pVelocity + fTimeScale(Vec2(0, accel)))
end

-- Effects define their own.
function Update() end

-- Hints for an editing tool; the engine takes the default.
function GUI_Slider(default) return default end
function GUI_Texture(default) return default end
function GUI_Select(default) return default end
