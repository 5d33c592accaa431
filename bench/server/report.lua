-- The figures every wrk script here prints when its run ends (run.sh and the login scripts read
-- these lines): the latency percentiles in milliseconds and the failed requests.
return function(summary, latency, requests)
  io.write(string.format("percentiles_ms p50=%.3f p90=%.3f p99=%.3f max=%.3f\n",
    latency:percentile(50) / 1000, latency:percentile(90) / 1000,
    latency:percentile(99) / 1000, latency.max / 1000))
  io.write(string.format("non2xx=%d errors=%d\n", summary.errors.status,
    summary.errors.connect + summary.errors.read + summary.errors.write + summary.errors.timeout))
end
