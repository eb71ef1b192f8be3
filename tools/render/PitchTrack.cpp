#include "PitchTrack.h"

namespace
{
constexpr double lowestHz = 20.0, highestHz = 1000.0, stepSeconds = 0.005;
constexpr double measuredRate = 8000.0; // at least; fundamentals up to 1 kHz need no more
constexpr float quietestRms = 0.001f;   // -60 dBFS: below it the tail is left unmeasured
constexpr float clearestNeeded = 0.6f;  // how alike a stretch and its repeat must be
constexpr float nearHighestPeak = 0.9f; // the first repeat this close to the best one is the period

// Channel 0 low-passed well below the reduced rate's half, then every
// factor-th sample: the periods of bass notes span enough samples to be
// measured to a fraction of a cent, at a fraction of the work.
std::vector<float> reduced (const juce::AudioBuffer<float>& audio, int factor, double sampleRate)
{
    const auto n = audio.getNumSamples();
    std::vector<float> out;
    out.reserve (static_cast<size_t> (n / factor + 1));

    const auto cutoff = 0.35 * sampleRate / factor;
    juce::IIRFilter first, second;
    first.setCoefficients (juce::IIRCoefficients::makeLowPass (sampleRate, cutoff, 0.54119610));
    second.setCoefficients (juce::IIRCoefficients::makeLowPass (sampleRate, cutoff, 1.3065630));

    const auto* samples = audio.getReadPointer (0);

    for (int i = 0; i < n; ++i)
    {
        const auto x = std::isfinite (samples[i]) ? samples[i] : 0.0f;
        const auto y = second.processSingleSampleRaw (first.processSingleSampleRaw (x));

        if (i % factor == 0)
            out.push_back (y);
    }

    return out;
}

// The normalised square difference of a stretch with the same stretch lag
// samples later: 1 for a perfect repeat, 0 for none, -1 for the opposite.
float likeness (const float* x, int length, int lag)
{
    double product = 0.0, energy = 0.0;

    for (int i = 0; i < length; ++i)
    {
        product += static_cast<double> (x[i]) * x[i + lag];
        energy += static_cast<double> (x[i]) * x[i] + static_cast<double> (x[i + lag]) * x[i + lag];
    }

    return energy > 0.0 ? static_cast<float> (2.0 * product / energy) : 0.0f;
}
} // namespace

namespace PitchTrack
{
std::vector<Point> measure (const juce::AudioBuffer<float>& audio, double sampleRate)
{
    if (audio.getNumChannels() == 0 || audio.getNumSamples() == 0 || ! (sampleRate > 0.0))
        return {};

    const auto factor = juce::jmax (1, static_cast<int> (sampleRate / measuredRate));
    const auto rate = sampleRate / factor;
    const auto x = reduced (audio, factor, sampleRate);

    const auto shortestLag = juce::jmax (2, static_cast<int> (rate / highestHz));
    const auto longestLag = static_cast<int> (std::ceil (rate / lowestHz));
    const auto length = longestLag / 2; // a stretch of 25 ms
    const auto step = juce::jmax (1, juce::roundToInt (stepSeconds * rate));
    const auto numSamples = static_cast<int> (x.size());

    std::vector<float> curve (static_cast<size_t> (longestLag + 2));
    std::vector<Point> points;

    for (int start = 0; start + length + longestLag + 1 < numSamples; start += step)
    {
        const auto* stretch = x.data() + start;
        Point point;
        point.seconds = (start + 0.5 * length) / rate;

        double energy = 0.0;

        for (int i = 0; i < length + longestLag; ++i)
            energy += static_cast<double> (stretch[i]) * stretch[i];

        if (std::sqrt (energy / (length + longestLag)) < quietestRms)
        {
            points.push_back (point);
            continue;
        }

        for (int lag = shortestLag - 1; lag <= longestLag + 1; ++lag)
            curve[static_cast<size_t> (lag)] = likeness (stretch, length, lag);

        // The peaks between the curve's upward and downward crossings of 0
        // after its first fall below 0; the period is the first peak nearly
        // as high as the highest, which passes over the peaks at its multiples.
        std::vector<std::pair<int, float>> peaks;
        int lag = shortestLag;

        while (lag <= longestLag && curve[static_cast<size_t> (lag)] > 0.0f)
            ++lag;

        for (int best = -1; lag <= longestLag + 1; ++lag)
        {
            const auto value = curve[static_cast<size_t> (lag)];

            if (value > 0.0f && lag <= longestLag && (best < 0 || value > curve[static_cast<size_t> (best)]))
                best = lag;

            if ((value <= 0.0f || lag > longestLag) && best >= 0)
            {
                peaks.emplace_back (best, curve[static_cast<size_t> (best)]);
                best = -1;
            }
        }

        float highest = 0.0f;

        for (const auto& peak : peaks)
            highest = juce::jmax (highest, peak.second);

        for (const auto& peak : peaks)
        {
            if (peak.second < nearHighestPeak * highest)
                continue;

            if (peak.second >= clearestNeeded && peak.first > shortestLag && peak.first < longestLag)
            {
                // The top of a parabola through the peak and its neighbours.
                const auto before = curve[static_cast<size_t> (peak.first - 1)];
                const auto after = curve[static_cast<size_t> (peak.first + 1)];
                const auto bend = before - 2.0f * peak.second + after;
                const auto shift = bend < 0.0f ? 0.5f * (before - after) / bend : 0.0f;
                const auto period = static_cast<double> (peak.first) + shift;
                point.hz = static_cast<float> (rate / period);
                point.seconds = (start + 0.5 * (length + period)) / rate;
            }

            break;
        }

        points.push_back (point);
    }

    return points;
}

std::vector<std::vector<Point>> lines (const std::vector<Point>& track)
{
    constexpr size_t shortestLine = 4;
    const auto semitone = std::pow (2.0f, 1.0f / 12.0f);
    std::vector<std::vector<Point>> found;
    std::vector<Point> line;

    const auto finishLine = [&]
    {
        if (line.size() >= shortestLine)
            found.push_back (line);

        line.clear();
    };

    for (const auto& point : track)
    {
        if (point.hz <= 0.0f)
        {
            finishLine();
            continue;
        }

        if (! line.empty())
        {
            const auto ratio = point.hz / line.back().hz;

            if (ratio > semitone || ratio < 1.0f / semitone)
                finishLine();
        }

        line.push_back (point);
    }

    finishLine();
    return found;
}

bool isPitchControl (const juce::String& parameterId)
{
    static const juce::StringArray pitchControls { "pamt", "pspd", "pcurv", "glide", "slide", "bend", "tune", "fine" };
    return pitchControls.contains (parameterId);
}
} // namespace PitchTrack
