-- wrk script: stores a small record for one of 1000 players per request.
local data = string.rep("QUJD", 64)
local secret = "YmVuY2gtc2VjcmV0LW9mLXRoZS1sb2FkLXRlc3Q"
math.randomseed(os.time())

request = function()
  local user = "bench-" .. math.random(1, 1000)
  local body = '{"appkey":"glyphora","username":"' .. user .. '","order":0,"data":"' .. data .. '"}'
  return wrk.format("POST", "/live?dnl=7", {["Content-Type"] = "text/json", ["Authorization"] = "Bearer " .. secret}, body)
end
