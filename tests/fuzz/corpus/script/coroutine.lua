return function() coroutine.yield(); a = { coroutine.yield(1, 2) }; error("late") end
