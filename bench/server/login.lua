-- wrk script: POST /players/login with the right password for one of the riders run.sh-style
-- scripts register; each login runs one password hash check on the server.
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"

local counter = 0
request = function()
  counter = counter + 1
  local rider = counter % 30 + 1
  return wrk.format(nil, nil, nil, "email=rider" .. rider .. "%40bench.local&password=bench-pass")
end

-- The run's figures, printed as the other scripts here print them (report.lua, beside this one).
done = dofile((debug.getinfo(1, "S").source:match("^@(.*/)") or "./") .. "report.lua")
