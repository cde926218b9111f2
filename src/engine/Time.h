#pragma once

namespace engine {

// Frame time of the main loop. Scaled time drives routines, tweens and effects; time scale 0
// freezes them. Real time keeps running.
class Time {
 public:
  float DeltaTime() const { return _deltaTime; }
  float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
  double ScaledTime() const { return _scaledTime; }
  double RealTime() const { return _realTime; }
  float TimeScale() const { return _timeScale; }
  void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }
  int TargetFrameRate() const { return _targetFrameRate; }
  void SetTargetFrameRate(int rate) { _targetFrameRate = rate; }
  long FrameCount() const { return _frameCount; }

  // Moves the clocks on without a frame: the loop slept while nothing moved.
  void Skip(double unscaledSeconds) {
    _scaledTime += unscaledSeconds * _timeScale;
    _realTime += unscaledSeconds;
  }

  void Advance(float unscaledSeconds) {
    _unscaledDeltaTime = unscaledSeconds;
    _deltaTime = unscaledSeconds * _timeScale;
    _scaledTime += _deltaTime;
    _realTime += unscaledSeconds;
    ++_frameCount;
  }

 private:
  float _deltaTime = 0;
  float _unscaledDeltaTime = 0;
  double _scaledTime = 0;
  double _realTime = 0;
  float _timeScale = 1;
  int _targetFrameRate = 60;
  long _frameCount = 0;
};

}  // namespace engine
