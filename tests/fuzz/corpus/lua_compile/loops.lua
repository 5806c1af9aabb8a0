while a do while b do break 2 end continue 1 end
repeat local x = 0x1F; f = function() return x end until x
