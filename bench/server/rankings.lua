-- wrk script: GET /players/ (the top 20 riders), the rankings panel's read.
wrk.method = "GET"

-- The run's figures, printed as the other scripts here print them (report.lua, beside this one).
done = dofile((debug.getinfo(1, "S").source:match("^@(.*/)") or "./") .. "report.lua")
