local t = { &4 &8 1, 2, x = L"\x263A" }
for i = 1, 3 do if i == 2 then continue end print(i & 3 | 1 << 2 >> 1) end
