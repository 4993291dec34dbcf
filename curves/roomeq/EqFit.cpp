#include "EqFit.h"

#include "Biquad.h"
#include "FilterDesign.h"
#include "ParameterImage.h"
#include "SpeakerRoles.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

// The fit works in the processor's codes from start to end: every response it
// weighs is the processor's own peaking section of a stored frequency,
// bandwidth code and gain code, so the result is exactly what the processor
// will do, with no rounding after the fact.
//
// Let d be the correction wanted at each grid point of the range: the target
// minus the measurement plus channel. Only the target's shape counts, not its
// level (a measurement is at whatever sound level it was taken): it is moved
// to the median level of the measurement plus channel over the range, which
// the peaks and dips to be corrected do not shift (a mean would, and the fit
// would spend bands on moving everything). The fit minimises the sum of
// squares of (bands - d) over the known points of the range, subject to every
// band gain in -12..+maxBoost dB and the sum of all bands at most +maxBoost dB
// at every grid frequency (overlapping boosts must not add up beyond the
// limit). A dip deeper than the limit stays partly unfilled.
//
// Parametric mode, greedy peak picking followed by coordinate descent:
// 1. For each new band, the largest local extremes of the residual (d minus the
//    bands so far) are candidate centres. At each, every fifth bandwidth code is
//    tried with the gain that cancels the residual at the centre; the best is
//    refined by hill-climbing its gain, bandwidth and centre. A band is added only
//    if it lowers the error; the fit stops adding bands when none does.
// 2. Coordinate descent in code space: each band in turn moves its centre
//    (along the grid frequencies a stored frequency can reach), its bandwidth
//    code and its gain code, by large then small steps, as long as the error
//    falls and the limits hold; passes repeat until none improves.
//
// Graphic mode, projected least squares: with the band shapes at a fixed gain
// as a linear basis (a peaking band's dB response is nearly proportional to
// its gain), the 31 gains are solved by projected Gauss-Seidel on the normal
// equations with the gain bounds; rounded to codes, lowered where the boosts
// add up beyond the limit, and finished by the same descent on gains only.
namespace vqd {
namespace roomeq {

namespace {

constexpr int PointCount = scales::FrequencyCount;
constexpr int MaxPasses = 30;
constexpr int Fixed = -2; // the centre of a graphic band outside the range: it stays flat
constexpr double Tolerance = 1e-9;
// A residual smaller than this is not worth a band of its own (the steps of a
// gain code are 0.1 dB); the descent still trims it with the bands there are.
constexpr double WorthABandDb = 0.5;
constexpr double Infeasible = std::numeric_limits<double>::infinity();

// A grid point a band can be centred on, and the whole-Hz frequency that gets it there.
struct Centre
{
    int grid;
    int hz;
};

// Below about 50 Hz the grid is finer than 1 Hz, so some of its points no
// stored frequency reaches; those are no centres.
const std::vector<Centre>& centres()
{
    static const std::vector<Centre> list = [] {
        std::vector<Centre> result;
        for (int k = 0; k < PointCount; ++k) {
            const double f = scales::frequencyAt(k);
            for (const double candidate : {std::round(f), std::floor(f), std::ceil(f)}) {
                const int hz = int(candidate);
                if (hz >= 20 && hz <= 20000 && scales::nearestFrequencyIndex(hz) == k) {
                    result.push_back({k, hz});
                    break;
                }
            }
        }
        return result;
    }();
    return list;
}

struct Band
{
    BandCode codes;
    int centre = -1; // position in centres(); -1 for a band whose frequency is fixed
    GridCurve response{};
};

class Fitter
{
public:
    explicit Fitter(const FitRequest& request);

    int pointCount() const { return int(m_used.size()); }
    FitResult parametric(int bandCount);
    FitResult graphic(const BandCodes& fixed);

private:
    double error(const GridCurve& eq) const;
    // The error with band b changed to `codes`, its response in `response`;
    // Infeasible when the bands would boost beyond the limit anywhere.
    double trial(int b, const BandCode& codes, GridCurve& response) const;
    void apply(int b, const BandCode& codes, const GridCurve& response);
    bool addBand();
    // Hill-climbs band b along the centre, bandwidth and gain codes; true when it moved.
    bool descend(int b, bool gainOnly);
    // Descends every band in turn, pass after pass, until a pass gains little.
    void descendAll(bool gainOnly);
    bool step(int b, BandCode codes, int centre, double& current);
    void keepBoostLimit();
    int clampGain(long code) const { return int(std::clamp<long>(code, scales::MinEqGainCode, m_maxGain)); }
    FitResult result(const BandCodes& bands, int used) const;

    const FitRequest& m_request;
    GridCurve m_wanted{}; // d
    std::vector<int> m_used;
    std::vector<int> m_centreOfGrid; // nearest centre within the range, per grid point
    double m_offset = 0.0;           // added to the target
    double m_limit = 0.0;
    int m_maxGain = scales::FlatGainCode;
    std::vector<Band> m_bands;
    GridCurve m_eq{};
};

Fitter::Fitter(const FitRequest& request) : m_request(request)
{
    const double boost = std::clamp(request.maxBoostDb, 0.0, 12.0);
    m_maxGain = scales::FlatGainCode + int(std::floor(boost * 10.0 + 1e-6));
    m_limit = (m_maxGain - scales::FlatGainCode) / 10.0;
    m_eq.fill(0.0);

    std::vector<double> differences;
    for (int i = 0; i < PointCount; ++i) {
        const double f = scales::frequencyAt(i);
        const double level = request.measurement[size_t(i)] + request.channel[size_t(i)];
        m_wanted[size_t(i)] = request.target[size_t(i)] - level;
        if (f >= request.lowHz && f <= request.highHz && std::isfinite(m_wanted[size_t(i)])) {
            m_used.push_back(i);
            differences.push_back(m_wanted[size_t(i)]);
        }
    }
    // The target's level: the median of its distance to the measurement, which
    // the peaks and dips the fit is to correct do not move.
    if (!differences.empty()) {
        const auto middle = differences.begin() + differences.size() / 2;
        std::nth_element(differences.begin(), middle, differences.end());
        m_offset = -*middle;
        for (double& wanted : m_wanted)
            wanted += m_offset;
    }

    const auto& list = centres();
    m_centreOfGrid.assign(PointCount, -1);
    for (int i = 0; i < PointCount; ++i) {
        double best = Infeasible;
        for (int c = 0; c < int(list.size()); ++c) {
            const double hz = scales::frequencyAt(list[size_t(c)].grid);
            if (hz < request.lowHz || hz > request.highHz)
                continue;
            const double distance = std::abs(list[size_t(c)].grid - i);
            if (distance < best) {
                best = distance;
                m_centreOfGrid[size_t(i)] = c;
            }
        }
    }
}

double Fitter::error(const GridCurve& eq) const
{
    double sum = 0.0;
    for (const int i : m_used) {
        const double e = eq[size_t(i)] - m_wanted[size_t(i)];
        sum += e * e;
    }
    return sum;
}

double Fitter::trial(int b, const BandCode& codes, GridCurve& response) const
{
    response = bandResponse(codes);
    const GridCurve& old = m_bands[size_t(b)].response;
    double sum = 0.0;
    size_t next = 0;
    for (int i = 0; i < PointCount; ++i) {
        const double eq = m_eq[size_t(i)] - old[size_t(i)] + response[size_t(i)];
        if (eq > m_limit + Tolerance)
            return Infeasible;
        if (next < m_used.size() && m_used[next] == i) {
            const double e = eq - m_wanted[size_t(i)];
            sum += e * e;
            ++next;
        }
    }
    return sum;
}

void Fitter::apply(int b, const BandCode& codes, const GridCurve& response)
{
    Band& band = m_bands[size_t(b)];
    for (int i = 0; i < PointCount; ++i)
        m_eq[size_t(i)] += response[size_t(i)] - band.response[size_t(i)];
    band.codes = codes;
    band.response = response;
}

bool Fitter::addBand()
{
    struct Candidate
    {
        double size;
        int grid;
    };
    auto residual = [&](int i) { return m_wanted[size_t(i)] - m_eq[size_t(i)]; };
    std::vector<Candidate> extremes;
    for (size_t n = 0; n < m_used.size(); ++n) {
        const double r = std::abs(residual(m_used[n]));
        const double before = n > 0 ? std::abs(residual(m_used[n - 1])) : 0.0;
        const double after = n + 1 < m_used.size() ? std::abs(residual(m_used[n + 1])) : 0.0;
        if (r >= before && r >= after && r > WorthABandDb)
            extremes.push_back({r, m_used[n]});
    }
    std::sort(extremes.begin(), extremes.end(),
              [](const Candidate& a, const Candidate& b) { return a.size > b.size; });
    // The largest ones first; one that no band within the limits improves (a
    // dip the boosts so far have used the room for) gives way to the next.
    constexpr int MostCandidates = 12;
    constexpr int MostImproving = 4;
    if (extremes.size() > size_t(MostCandidates))
        extremes.resize(size_t(MostCandidates));
    int improving = 0;

    m_bands.push_back(Band{});
    const int b = int(m_bands.size()) - 1;
    m_bands[size_t(b)].response.fill(0.0);
    const double before = error(m_eq);
    double best = before;
    BandCode bestCodes;
    int bestCentre = -1;
    GridCurve response;
    for (const Candidate& candidate : extremes) {
        if (improving == MostImproving)
            break;
        const int c = m_centreOfGrid[size_t(candidate.grid)];
        if (c < 0)
            continue;
        const int grid = centres()[size_t(c)].grid;
        const double wanted = residual(grid);
        if (!std::isfinite(wanted))
            continue;
        BandCode codes;
        codes.frequency = centres()[size_t(c)].hz;
        // A boost starts within what the bands so far leave of the limit.
        const double room = std::max(0.0, m_limit - m_eq[size_t(grid)]);
        codes.gainCode = clampGain(scales::FlatGainCode + std::lround(std::min(wanted, room) * 10.0));
        if (codes.gainCode == scales::FlatGainCode)
            continue;
        bool improves = false;
        for (int width = 0; width <= scales::MaxBandwidthCode; width += 10) {
            codes.widthCode = width;
            const double e = trial(b, codes, response);
            improves = improves || e < before - Tolerance;
            if (e < best) {
                best = e;
                bestCodes = codes;
                bestCentre = c;
            }
        }
        improving += improves ? 1 : 0;
    }
    if (bestCentre < 0) {
        m_bands.pop_back();
        return false;
    }
    GridCurve bestResponse = bandResponse(bestCodes);
    apply(b, bestCodes, bestResponse);
    m_bands[size_t(b)].centre = bestCentre;
    descend(b, false);
    if (error(m_eq) >= before - Tolerance) {
        apply(b, BandCode{bestCodes.frequency, bestCodes.widthCode, scales::FlatGainCode}, GridCurve{});
        m_bands.pop_back();
        return false;
    }
    return true;
}

bool Fitter::step(int b, BandCode codes, int centre, double& current)
{
    GridCurve response;
    const double e = trial(b, codes, response);
    if (!(e < current - Tolerance))
        return false;
    current = e;
    apply(b, codes, response);
    m_bands[size_t(b)].centre = centre;
    return true;
}

bool Fitter::descend(int b, bool gainOnly)
{
    static constexpr int GainSteps[] = {20, 5, 1};
    static constexpr int WidthSteps[] = {16, 4, 1};
    static constexpr int CentreSteps[] = {4, 1};
    double current = error(m_eq);
    const double start = current;
    const auto& list = centres();
    bool moved = true;
    while (moved) {
        moved = false;
        for (const int size : GainSteps) {
            for (const int direction : {1, -1}) {
                for (;;) {
                    const Band& band = m_bands[size_t(b)];
                    BandCode codes = band.codes;
                    codes.gainCode = clampGain(codes.gainCode + direction * size);
                    if (codes.gainCode == band.codes.gainCode || !step(b, codes, band.centre, current))
                        break;
                    moved = true;
                }
            }
        }
        if (gainOnly)
            continue;
        for (const int size : WidthSteps) {
            for (const int direction : {1, -1}) {
                for (;;) {
                    const Band& band = m_bands[size_t(b)];
                    BandCode codes = band.codes;
                    codes.widthCode =
                        std::clamp(codes.widthCode + direction * size, 0, scales::MaxBandwidthCode);
                    if (codes.widthCode == band.codes.widthCode || !step(b, codes, band.centre, current))
                        break;
                    moved = true;
                }
            }
        }
        for (const int size : CentreSteps) {
            for (const int direction : {1, -1}) {
                for (;;) {
                    const Band& band = m_bands[size_t(b)];
                    const int centre = band.centre + direction * size;
                    if (band.centre < 0 || centre < 0 || centre >= int(list.size()))
                        break;
                    const double hz = scales::frequencyAt(list[size_t(centre)].grid);
                    if (hz < m_request.lowHz || hz > m_request.highHz)
                        break;
                    BandCode codes = band.codes;
                    codes.frequency = list[size_t(centre)].hz;
                    if (!step(b, codes, centre, current))
                        break;
                    moved = true;
                }
            }
        }
    }
    return current < start;
}

void Fitter::descendAll(bool gainOnly)
{
    for (int pass = 0; pass < MaxPasses; ++pass) {
        const double before = error(m_eq);
        for (int b = 0; b < int(m_bands.size()); ++b) {
            if (m_bands[size_t(b)].centre != Fixed)
                descend(b, gainOnly);
        }
        // Passes that gain less than this move bands by single codes for
        // hundredths of a dB: not worth the wait of the preview.
        if (error(m_eq) > before * (1.0 - 1e-3))
            break;
    }
}

void Fitter::keepBoostLimit()
{
    for (;;) {
        int worst = 0;
        for (int i = 1; i < PointCount; ++i) {
            if (m_eq[size_t(i)] > m_eq[size_t(worst)])
                worst = i;
        }
        if (m_eq[size_t(worst)] <= m_limit + Tolerance)
            return;
        // Lower by one step the boost that adds most there.
        int culprit = -1;
        for (int b = 0; b < int(m_bands.size()); ++b) {
            const Band& band = m_bands[size_t(b)];
            if (band.codes.gainCode > scales::FlatGainCode &&
                (culprit < 0 ||
                 band.response[size_t(worst)] > m_bands[size_t(culprit)].response[size_t(worst)]))
                culprit = b;
        }
        if (culprit < 0)
            return;
        BandCode codes = m_bands[size_t(culprit)].codes;
        --codes.gainCode;
        apply(culprit, codes, bandResponse(codes));
    }
}

FitResult Fitter::parametric(int bandCount)
{
    while (int(m_bands.size()) < bandCount && addBand()) {
    }
    descendAll(false);
    // Lowest frequency first, as an installer reads a band list; a band the
    // fit left flat is no band.
    std::vector<BandCode> fitted;
    for (const Band& band : m_bands) {
        if (band.codes.gainCode != scales::FlatGainCode)
            fitted.push_back(band.codes);
    }
    std::sort(fitted.begin(), fitted.end(),
              [](const BandCode& a, const BandCode& b) { return a.frequency < b.frequency; });
    BandCodes bands = m_request.current;
    for (size_t b = 0; b < bands.size(); ++b) {
        if (b < fitted.size())
            bands[b] = fitted[b];
        else
            bands[b].gainCode = scales::FlatGainCode;
    }
    return result(bands, int(fitted.size()));
}

FitResult Fitter::graphic(const BandCodes& fixed)
{
    constexpr int Count = out::BandCount;
    constexpr double BasisDb = 6.0;
    std::array<bool, Count> free{};
    std::array<GridCurve, Count> basis{};
    for (int j = 0; j < Count; ++j) {
        const double hz = scales::frequencyAt(scales::nearestFrequencyIndex(fixed[size_t(j)].frequency));
        free[size_t(j)] = hz >= m_request.lowHz && hz <= m_request.highHz;
        BandCode unit = fixed[size_t(j)];
        unit.gainCode = scales::FlatGainCode + int(BasisDb * 10);
        basis[size_t(j)] = bandResponse(unit);
        for (double& v : basis[size_t(j)])
            v /= BasisDb;
    }
    // Normal equations over the points of the range.
    std::array<std::array<double, Count>, Count> a{};
    std::array<double, Count> c{};
    for (int j = 0; j < Count; ++j) {
        for (const int i : m_used)
            c[size_t(j)] += basis[size_t(j)][size_t(i)] * m_wanted[size_t(i)];
        for (int l = 0; l < Count; ++l) {
            for (const int i : m_used)
                a[size_t(j)][size_t(l)] += basis[size_t(j)][size_t(i)] * basis[size_t(l)][size_t(i)];
        }
    }
    std::array<double, Count> gain{};
    for (int sweep = 0; sweep < 500; ++sweep) {
        double change = 0.0;
        for (int j = 0; j < Count; ++j) {
            if (!free[size_t(j)] || a[size_t(j)][size_t(j)] < 1e-12)
                continue;
            double sum = c[size_t(j)];
            for (int l = 0; l < Count; ++l) {
                if (l != j)
                    sum -= a[size_t(j)][size_t(l)] * gain[size_t(l)];
            }
            const double g = std::clamp(sum / a[size_t(j)][size_t(j)], -12.0, m_limit);
            change = std::max(change, std::abs(g - gain[size_t(j)]));
            gain[size_t(j)] = g;
        }
        if (change < 1e-4)
            break;
    }
    for (int j = 0; j < Count; ++j) {
        m_bands.push_back(Band{});
        Band& band = m_bands.back();
        band.codes = fixed[size_t(j)];
        band.codes.gainCode = free[size_t(j)]
                                  ? clampGain(scales::FlatGainCode + std::lround(gain[size_t(j)] * 10.0))
                                  : scales::FlatGainCode;
        band.response = bandResponse(band.codes);
        for (int i = 0; i < PointCount; ++i)
            m_eq[size_t(i)] += band.response[size_t(i)];
    }
    keepBoostLimit();
    for (int j = 0; j < Count; ++j) {
        if (!free[size_t(j)])
            m_bands[size_t(j)].centre = Fixed;
    }
    descendAll(true);
    BandCodes bands{};
    int used = 0;
    for (int j = 0; j < Count; ++j) {
        bands[size_t(j)] = m_bands[size_t(j)].codes;
        used += bands[size_t(j)].gainCode != scales::FlatGainCode ? 1 : 0;
    }
    return result(bands, used);
}

FitResult Fitter::result(const BandCodes& bands, int used) const
{
    FitResult r;
    r.bands = bands;
    r.usedBands = used;
    r.eq.fill(0.0);
    // From the stored codes again, not from the sums kept while fitting.
    for (const BandCode& band : bands) {
        const GridCurve response = bandResponse(band);
        for (int i = 0; i < PointCount; ++i)
            r.eq[size_t(i)] += response[size_t(i)];
    }
    for (int i = 0; i < PointCount; ++i)
        r.predicted[size_t(i)] =
            m_request.measurement[size_t(i)] + m_request.channel[size_t(i)] + r.eq[size_t(i)];
    double sum = 0.0;
    for (int i = 0; i < PointCount; ++i)
        r.target[size_t(i)] = m_request.target[size_t(i)] + m_offset;
    for (const int i : m_used) {
        const double e = r.predicted[size_t(i)] - r.target[size_t(i)];
        sum += e * e;
        r.maxError = std::max(r.maxError, std::abs(e));
    }
    r.points = int(m_used.size());
    r.rmsError = std::sqrt(sum / double(m_used.size()));
    return r;
}

} // namespace

GridCurve bandResponse(const BandCode& band)
{
    GridCurve response;
    if (band.gainCode == scales::FlatGainCode) {
        // Numerator and denominator are the same polynomial: exactly 0 dB.
        response.fill(0.0);
        return response;
    }
    const double centre = scales::frequencyAt(scales::nearestFrequencyIndex(band.frequency));
    const Biquad section = filters::peakingBand(centre, band.gainCode, band.widthCode);
    cascadeResponseDb(&section, 1, response.data());
    return response;
}

FitResult fitEq(const FitRequest& request)
{
    Fitter fitter(request);
    if (fitter.pointCount() == 0) {
        BandCodes flat = request.current;
        for (BandCode& band : flat)
            band.gainCode = scales::FlatGainCode;
        FitResult result;
        result.bands = flat;
        result.target = request.target;
        for (int i = 0; i < PointCount; ++i)
            result.predicted[size_t(i)] = request.measurement[size_t(i)] + request.channel[size_t(i)];
        return result;
    }
    return request.graphic ? fitter.graphic(request.current)
                           : fitter.parametric(std::clamp(request.bandCount, 0, int(out::BandCount)));
}

GridCurve channelBaseResponse(const ParameterImage& image, int channel)
{
    const ImageLock lock(image);
    const OutputBlock block = image.output(channel);
    GridCurve highPass;
    GridCurve lowPass;
    const filters::Sections hp =
        filters::highPass(block.highPassFrequency(), block.highPassType(), block.highPassSlope());
    const filters::Sections lp =
        filters::lowPass(block.lowPassFrequency(), block.lowPassType(), block.lowPassSlope());
    cascadeResponseDb(hp.list.data(), hp.count, highPass.data());
    cascadeResponseDb(lp.list.data(), lp.count, lowPass.data());
    const double gain =
        roles::isSubwoofer(image.system().role(channel)) ? 0.0 : block.channelGain() / 10.0 - 60.0;
    GridCurve response;
    for (int i = 0; i < PointCount; ++i)
        response[size_t(i)] = highPass[size_t(i)] + lowPass[size_t(i)] + gain;
    return response;
}

FrequencyRange passBand(const GridCurve& channel)
{
    double peak = -Infeasible;
    for (const double db : channel)
        peak = std::max(peak, db); // NaN compares false and is passed over
    int first = -1;
    int last = -1;
    for (int i = 0; i < PointCount; ++i) {
        if (channel[size_t(i)] >= peak - 3.0) {
            first = first < 0 ? i : first;
            last = i;
        }
    }
    if (first < 0)
        return {};
    return {std::max(20.0, scales::frequencyAt(first)), scales::frequencyAt(last)};
}

} // namespace roomeq
} // namespace vqd
