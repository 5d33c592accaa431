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

done = function(summary, latency, requests)
  io.write(string.format("percentiles_ms p50=%.3f p90=%.3f p99=%.3f max=%.3f\n",
    latency:percentile(50) / 1000, latency:percentile(90) / 1000,
    latency:percentile(99) / 1000, latency.max / 1000))
  io.write(string.format("non2xx=%d errors=%d\n", summary.errors.status,
    summary.errors.connect + summary.errors.read + summary.errors.write + summary.errors.timeout))
end
