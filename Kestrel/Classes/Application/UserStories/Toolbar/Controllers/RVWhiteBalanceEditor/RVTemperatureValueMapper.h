#pragma once
// The white balance slider's Kelvin scale: slider positions -100..100 on an exponential curve
// through 2000 K, 6500 K (the centre) and 25000 K.
class RVTemperatureValueMapper {
public:
    // Forward: a slider position to Kelvin. Reverse: Kelvin to a slider position; temperatures at
    // or below the curve's asymptote (about 553.6 K) answer a position far below the slider's
    // range instead of a non-number.
    static double mapValue(double value, bool reverse);
};
