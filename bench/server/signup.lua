-- wrk script: POST /players/signup, every request a new account (one password hash and one
-- account insert on the server). Addresses are unique per run (RUN below), per wrk thread and per
-- request, so no sign-up meets a taken address.
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"

local RUN = os.getenv("GASPOL_BENCH_RUN") or tostring(os.time())
local threads = 0

setup = function(thread)
  threads = threads + 1
  thread:set("thread_id", threads)
end

local counter = 0
request = function()
  counter = counter + 1
  local who = RUN .. "-" .. thread_id .. "-" .. counter
  return wrk.format(nil, nil, nil,
    "email=new" .. who .. "%40bench.local&password=bench-pass&name=Rider" .. thread_id .. "x" .. counter)
end

-- The run's figures, printed as the other scripts here print them (report.lua, beside this one).
done = dofile((debug.getinfo(1, "S").source:match("^@(.*/)") or "./") .. "report.lua")
