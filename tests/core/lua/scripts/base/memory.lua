-- collectgarbage and gcinfo, and a collector that keeps up with a script that allocates and
-- drops a million small tables: the memory in use stays bounded by a small multiple of what
-- is live, not by what was ever allocated.

collectgarbage()
local live, threshold = gcinfo()
assert(type(live) == "number" and type(threshold) == "number" and live > 0 and threshold >= live)

-- Garbage comes back with a collection; collectgarbage(n) sets the threshold to n kilobytes.
local junk = {}
for i = 1, 20000 do junk[i] = { i } end
local with_junk = gcinfo()
junk = nil
collectgarbage()
local after = gcinfo()
assert(after < with_junk / 2, "collected " .. with_junk .. " -> " .. after)
collectgarbage(after + 1000)
local _, raised = gcinfo()
assert(raised == after + 1000)
collectgarbage(0)                                      -- below what is in use: collects now
local _, reset = gcinfo()
assert(reset >= gcinfo() and reset < after + 1000)

-- A million small tables, each dropped at once (sizes in kilobytes).
collectgarbage()
local start = gcinfo()
local peak = start
local sum = 0
for i = 1, 1000000 do
  local t = { i, i + 1 }
  sum = sum + t[2] - t[1]
  local used = gcinfo()
  if used > peak then peak = used end
end
assert(sum == 1000000)
-- A million tables of this size take about 100 MB; the collector holds the process to a few.
assert(peak - start < 4096, "peak grew by " .. (peak - start) .. " KB")
