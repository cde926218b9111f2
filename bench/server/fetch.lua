-- wrk script: fetches the record of one of 1000 players per request.
local secret = "YmVuY2gtc2VjcmV0LW9mLXRoZS1sb2FkLXRlc3Q"
math.randomseed(os.time())

request = function()
  local user = "bench-" .. math.random(1, 1000)
  local body = '{"appkey":"glyphora","username":"' .. user .. '","order":1}'
  return wrk.format("POST", "/live?dnl=7", {["Authorization"] = "Bearer " .. secret}, body)
end
