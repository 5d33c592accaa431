-- wrk script: POST /players/history as finished races, the game's most frequent write.
-- The reports rotate over the riders run.sh registered, each with its own session token (the
-- server refuses writes without the account's token), half wins and half losses.
--   wrk ... -s history.lua URL -- RIDERS_FILE     (lines of "USER_ID TOKEN")
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"

local riders = {}
local counter = 0

init = function(args)
  local file = assert(io.open(args[1], "r"), "history.lua needs the riders file run.sh writes")
  for line in file:lines() do
    local id, token = line:match("^(%d+) (%x+)$")
    if id then riders[#riders + 1] = "user_id=" .. id .. "&token=" .. token end
  end
  file:close()
  assert(#riders > 0, "no riders in " .. args[1])
end

request = function()
  counter = counter + 1
  local outcome = (counter % 2 == 0) and "win" or "lost"
  return wrk.format(nil, nil, nil, riders[counter % #riders + 1] .. "&event=race&data=" .. outcome)
end

-- The run's figures, printed as the other scripts here print them (report.lua, beside this one).
done = dofile((debug.getinfo(1, "S").source:match("^@(.*/)") or "./") .. "report.lua")
