-- wrk script: POST /players/history as finished races, the game's most frequent write.
-- The reports rotate over the 30 riders run.sh registers, half wins and half losses.
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"

local counter = 0
request = function()
  counter = counter + 1
  local rider = counter % 30 + 1
  local outcome = (counter % 2 == 0) and "win" or "lost"
  return wrk.format(nil, nil, nil, "user_id=" .. rider .. "&event=race&data=" .. outcome)
end

done = function(summary, latency, requests)
  io.write(string.format("percentiles_ms p50=%.3f p90=%.3f p99=%.3f max=%.3f\n",
    latency:percentile(50) / 1000, latency:percentile(90) / 1000,
    latency:percentile(99) / 1000, latency.max / 1000))
  io.write(string.format("non2xx=%d errors=%d\n", summary.errors.status,
    summary.errors.connect + summary.errors.read + summary.errors.write + summary.errors.timeout))
end
