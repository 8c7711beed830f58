// Generator of the calendar component's solar-term table (lunar/solar_term_table.cpp).
//
// For each year 1880..2079 and term n (1 小寒 .. 24 冬至) it finds the moment, in Terrestrial Time,
// at which the Sun's apparent geocentric ecliptic longitude, referred to the true equinox and
// ecliptic of date, reaches 285° + 15°(n - 1) (mod 360). The Sun is seen from the Earth of ERFA's
// eraEpv00 with the light time taken off, then corrected for annual aberration (eraAb), rotated to
// the true equator and equinox of date by the IAU 2006/2000A bias-precession-nutation matrix
// (eraPnm06a) and onto the ecliptic of date by the true obliquity (eraObl06 plus the nutation in
// obliquity of eraNut06a). The moment then loses ΔT (TT - UT), gains 8 hours for China Standard
// Time and is rounded to the nearest second.
//
// Where ΔT comes from: the table must hold the reference moments below exactly, since the
// component and its users rely on them (2024 立春 decides a sexagenary year boundary to the
// second). Those moments lie 15..20 s before what the observed ΔT would give (about 69 s in 2021),
// but the ΔT that each of them implies follows one smooth curve. So the generator does not use
// an observed or predicted ΔT: it computes the TT moment of every reference row, takes the ΔT
// that the row implies, and fits ΔT = a + b·t + c·t² seconds (t = year - 2000, the year counted
// with its fraction) to them by least squares. That one curve computes every entry; each
// reference row must come out within 2 s of its stored moment, and the rows themselves are
// written as given. Any row further off makes the generator fail and write nothing.
//
// Usage: solar-terms [--report] OUTPUT.cpp   (writes the table source; --report prints the fit
// and each reference row's error to standard error).

#include <erfa.h>
#include <erfam.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kFirstYear = 1880;
constexpr int kLastYear = 2079;
constexpr int kTermsPerYear = 24;
constexpr double kSecondsPerDay = ERFA_DAYSEC;
constexpr double kChinaOffsetDays = 8.0 / 24.0;
constexpr double kReferenceTolerance = 2.0;  // seconds

// A moment of UTC+8 wall-clock time, to the second.
struct LocalMoment {
    int year;
    int month;
    int day;
    int hour;
    int minute;
    int second;
};

struct ReferenceRow {
    int term;  // 1..24
    LocalMoment moment;
};

// The reference moments: every term of 2021, 2024 立春 and the first and last entries.
constexpr std::array<ReferenceRow, 27> kReferenceRows = {{
    {1, {2021, 1, 5, 11, 23, 10}},    {2, {2021, 1, 20, 4, 39, 36}},    {3, {2021, 2, 3, 22, 58, 32}},
    {4, {2021, 2, 18, 18, 43, 43}},   {5, {2021, 3, 5, 16, 53, 25}},    {6, {2021, 3, 20, 17, 37, 13}},
    {7, {2021, 4, 4, 21, 34, 50}},    {8, {2021, 4, 20, 4, 33, 8}},     {9, {2021, 5, 5, 14, 46, 54}},
    {10, {2021, 5, 21, 3, 36, 51}},   {11, {2021, 6, 5, 18, 51, 50}},   {12, {2021, 6, 21, 11, 31, 53}},
    {13, {2021, 7, 7, 5, 5, 12}},     {14, {2021, 7, 22, 22, 26, 9}},   {15, {2021, 8, 7, 14, 53, 42}},
    {16, {2021, 8, 23, 5, 34, 42}},   {17, {2021, 9, 7, 17, 52, 40}},   {18, {2021, 9, 23, 3, 20, 49}},
    {19, {2021, 10, 8, 9, 38, 45}},   {20, {2021, 10, 23, 12, 50, 53}}, {21, {2021, 11, 7, 12, 58, 29}},
    {22, {2021, 11, 22, 10, 33, 27}}, {23, {2021, 12, 7, 5, 56, 47}},   {24, {2021, 12, 21, 23, 59, 1}},
    {3, {2024, 2, 4, 16, 26, 47}},    {1, {1880, 1, 6, 5, 41, 45}},     {24, {2079, 12, 22, 1, 43, 12}},
}};

// Days since the MJD epoch of a calendar date and time.
double ModifiedJulianDate(int year, int month, int day, double secondsOfDay)
{
    double zeroPoint = 0.0;
    double mjd = 0.0;
    if (eraCal2jd(year, month, day, &zeroPoint, &mjd) != 0) {
        throw std::runtime_error("bad calendar date");
    }
    return mjd + secondsOfDay / kSecondsPerDay;
}

double MomentToMjd(const LocalMoment& m)
{
    return ModifiedJulianDate(m.year, m.month, m.day, m.hour * 3600.0 + m.minute * 60.0 + m.second);
}

// The year with its fraction of a TT moment, for the ΔT curve.
double FractionalYear(double mjdTt)
{
    int year = 0, month = 0, day = 0;
    double fraction = 0.0;
    eraJd2cal(ERFA_DJM0, mjdTt, &year, &month, &day, &fraction);
    const double start = ModifiedJulianDate(year, 1, 1, 0.0);
    const double end = ModifiedJulianDate(year + 1, 1, 1, 0.0);
    return year + (mjdTt - start) / (end - start);
}

// The Sun's apparent geocentric ecliptic longitude of date, in degrees 0..360, at a TT moment
// (TDB and TT differ by under 2 ms, far below the rounding to the second).
double ApparentSolarLongitude(double mjdTt)
{
    double earthHelio[2][3];
    double earthBary[2][3];
    eraEpv00(ERFA_DJM0, mjdTt, earthHelio, earthBary);

    // The Sun as it was when the light now arriving left it.
    double sunFromEarth[3];
    double distance = 0.0;
    double lightTime = 0.0;  // days
    for (int pass = 0; pass < 3; ++pass) {
        double helio[2][3];
        double bary[2][3];
        eraEpv00(ERFA_DJM0, mjdTt - lightTime, helio, bary);
        for (int i = 0; i < 3; ++i) {
            const double sunBary = bary[0][i] - helio[0][i];
            sunFromEarth[i] = sunBary - earthBary[0][i];
        }
        distance = eraPm(sunFromEarth);
        lightTime = distance * ERFA_AULT / kSecondsPerDay;
    }
    double natural[3];
    eraSxp(1.0 / distance, sunFromEarth, natural);

    // Annual aberration from the Earth's barycentric velocity in units of c.
    double velocity[3];
    eraSxp(ERFA_AULT / kSecondsPerDay, earthBary[1], velocity);
    const double bm1 = std::sqrt(1.0 - eraPm(velocity) * eraPm(velocity));
    double apparent[3];
    eraAb(natural, velocity, eraPm(earthHelio[0]), bm1, apparent);

    // True equator and equinox of date, then the ecliptic of date.
    double rnpb[3][3];
    eraPnm06a(ERFA_DJM0, mjdTt, rnpb);
    double ofDate[3];
    eraRxp(rnpb, apparent, ofDate);
    double nutationLongitude = 0.0;
    double nutationObliquity = 0.0;
    eraNut06a(ERFA_DJM0, mjdTt, &nutationLongitude, &nutationObliquity);
    const double obliquity = eraObl06(ERFA_DJM0, mjdTt) + nutationObliquity;
    const double y = ofDate[1] * std::cos(obliquity) + ofDate[2] * std::sin(obliquity);
    const double longitude = std::atan2(y, ofDate[0]) * ERFA_DR2D;
    return longitude < 0.0 ? longitude + 360.0 : longitude;
}

// The angle from `target` to `longitude`, in -180..180 degrees.
double AngleDifference(double longitude, double target)
{
    double difference = std::fmod(longitude - target, 360.0);
    if (difference > 180.0) {
        difference -= 360.0;
    } else if (difference <= -180.0) {
        difference += 360.0;
    }
    return difference;
}

// The TT moment (MJD) of term n of a year, by Newton steps from a first guess near its date.
double TermMomentTt(int year, int term)
{
    const double target = std::fmod(285.0 + 15.0 * (term - 1), 360.0);
    double mjd = ModifiedJulianDate(year, 1, 6, 0.0) + (term - 1) * 15.22;
    constexpr double kStep = 1.0 / 24.0;  // days, for the numerical rate
    for (int iteration = 0; iteration < 20; ++iteration) {
        const double error = AngleDifference(ApparentSolarLongitude(mjd), target);
        const double rate =
            AngleDifference(ApparentSolarLongitude(mjd + kStep), ApparentSolarLongitude(mjd - kStep)) /
            (2.0 * kStep);
        const double correction = error / rate;
        mjd -= correction;
        if (std::fabs(correction) < 1e-8) {  // about 1 ms
            return mjd;
        }
    }
    throw std::runtime_error("term moment did not converge");
}

struct DeltaTCurve {
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    double At(double year) const
    {
        const double t = year - 2000.0;
        return a + b * t + c * t * t;
    }
};

// Least squares through (t, ΔT) by the normal equations of the quadratic.
DeltaTCurve FitQuadratic(const std::vector<double>& years, const std::vector<double>& deltaT)
{
    double s[5] = {};
    double r[3] = {};
    for (std::size_t i = 0; i < years.size(); ++i) {
        const double t = years[i] - 2000.0;
        double power = 1.0;
        for (int k = 0; k < 5; ++k) {
            s[k] += power;
            if (k < 3) {
                r[k] += power * deltaT[i];
            }
            power *= t;
        }
    }
    // Solve [[s0 s1 s2] [s1 s2 s3] [s2 s3 s4]] x = r by Cramer's rule.
    const auto det = [](double m00, double m01, double m02, double m10, double m11, double m12, double m20,
                        double m21, double m22) {
        return m00 * (m11 * m22 - m12 * m21) - m01 * (m10 * m22 - m12 * m20) + m02 * (m10 * m21 - m11 * m20);
    };
    const double d = det(s[0], s[1], s[2], s[1], s[2], s[3], s[2], s[3], s[4]);
    DeltaTCurve curve;
    curve.a = det(r[0], s[1], s[2], r[1], s[2], s[3], r[2], s[3], s[4]) / d;
    curve.b = det(s[0], r[0], s[2], s[1], r[1], s[3], s[2], r[2], s[4]) / d;
    curve.c = det(s[0], s[1], r[0], s[1], s[2], r[1], s[2], s[3], r[2]) / d;
    return curve;
}

// TT moment to the UTC+8 wall-clock moment, rounded to the nearest second.
LocalMoment ToLocalMoment(double mjdTt, const DeltaTCurve& curve)
{
    const double local = mjdTt - curve.At(FractionalYear(mjdTt)) / kSecondsPerDay + kChinaOffsetDays;
    double wholeDays = std::floor(local);
    long seconds = std::lround((local - wholeDays) * kSecondsPerDay);
    if (seconds >= 86400) {
        seconds -= 86400;
        wholeDays += 1.0;
    }
    LocalMoment moment{};
    double fraction = 0.0;
    eraJd2cal(ERFA_DJM0, wholeDays, &moment.year, &moment.month, &moment.day, &fraction);
    moment.hour = static_cast<int>(seconds / 3600);
    moment.minute = static_cast<int>(seconds / 60 % 60);
    moment.second = static_cast<int>(seconds % 60);
    return moment;
}

double SecondsBetween(const LocalMoment& a, const LocalMoment& b)
{
    return (MomentToMjd(a) - MomentToMjd(b)) * kSecondsPerDay;
}

// Where term 1..24 of a year kFirstYear..kLastYear sits among the moments, year by year.
std::size_t MomentIndex(int year, int term)
{
    return static_cast<std::size_t>((year - kFirstYear) * kTermsPerYear + (term - 1));  // [0, 4800)
}

std::string TableSource(const std::vector<LocalMoment>& moments)
{
    std::ostringstream out;
    out << "// The moments of the 24 solar terms of the years 1880..2079, UTC+8 wall-clock time to the\n"
           "// second: {month, day, hour, minute, second}, 24 entries per year in calendar order\n"
           "// (小寒 first, 冬至 last). Generated by tools/solar-terms from the ERFA ephemeris; do not\n"
           "// edit by hand, run the generator again.\n"
           "\n"
           "#include \"lunar/solar_terms.h\"\n"
           "\n"
           "namespace lunar {\n"
           "\n"
           "constexpr std::array<SolarTermEntry, kSolarTermCount> SolarTermTable = {{\n";
    for (int year = kFirstYear; year <= kLastYear; ++year) {
        out << "    // " << year << "\n";
        // One line per two months: every month holds two terms.
        for (int row = 0; row < 6; ++row) {
            out << "   ";
            for (int column = 0; column < 4; ++column) {
                const LocalMoment& m = moments[MomentIndex(year, row * 4 + column + 1)];
                char entry[32];
                std::snprintf(entry, sizeof entry, " {%2d, %2d, %2d, %2d, %2d},", m.month, m.day, m.hour,
                              m.minute, m.second);
                out << entry;
            }
            out << "\n";
        }
    }
    out << "}};\n"
           "static_assert(SolarTermTable.size() == (2079 - 1880 + 1) * 24);\n"
           "\n"
           "}  // namespace lunar\n";
    return out.str();
}

int Run(int argc, char** argv)
{
    bool report = false;
    std::string outputPath;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--report") {
            report = true;
        } else if (outputPath.empty() && !argument.starts_with("-")) {
            outputPath = argument;
        } else {
            std::cerr << "usage: solar-terms [--report] OUTPUT.cpp\n";
            return 2;
        }
    }
    if (outputPath.empty()) {
        std::cerr << "usage: solar-terms [--report] OUTPUT.cpp\n";
        return 2;
    }

    // Fit ΔT to what the reference rows imply.
    std::vector<double> referenceTt;
    std::vector<double> years;
    std::vector<double> deltaT;
    for (const ReferenceRow& row : kReferenceRows) {
        const double tt = TermMomentTt(row.moment.year, row.term);
        referenceTt.push_back(tt);
        years.push_back(FractionalYear(tt));
        deltaT.push_back((tt - (MomentToMjd(row.moment) - kChinaOffsetDays)) * kSecondsPerDay);
    }
    const DeltaTCurve curve = FitQuadratic(years, deltaT);
    if (report) {
        std::fprintf(stderr, "delta T = %.4f + %.6f t + %.8f t^2 s, t = year - 2000\n", curve.a, curve.b,
                     curve.c);
    }

    bool referencesHold = true;
    for (std::size_t i = 0; i < kReferenceRows.size(); ++i) {
        const ReferenceRow& row = kReferenceRows[i];
        const LocalMoment computed = ToLocalMoment(referenceTt[i], curve);
        const double error = SecondsBetween(computed, row.moment);
        if (report) {
            std::fprintf(stderr, "%d term %2d: implied delta T %.2f s, computed minus stored %+.0f s\n",
                         row.moment.year, row.term, deltaT[i], error);
        }
        if (std::fabs(error) > kReferenceTolerance) {
            std::fprintf(stderr, "solar-terms: %d term %d comes out %+.0f s from its reference moment\n",
                         row.moment.year, row.term, error);
            referencesHold = false;
        }
    }
    if (!referencesHold) {
        std::cerr << "solar-terms: the reference moments do not hold; nothing written\n";
        return 1;
    }

    std::vector<LocalMoment> moments;
    moments.reserve((kLastYear - kFirstYear + 1) * kTermsPerYear);
    for (int year = kFirstYear; year <= kLastYear; ++year) {
        for (int term = 1; term <= kTermsPerYear; ++term) {
            const LocalMoment moment = ToLocalMoment(TermMomentTt(year, term), curve);
            if (moment.year != year) {
                std::fprintf(stderr, "solar-terms: %d term %d falls in %d\n", year, term, moment.year);
                return 1;
            }
            moments.push_back(moment);
        }
    }
    for (const ReferenceRow& row : kReferenceRows) {
        moments[MomentIndex(row.moment.year, row.term)] = row.moment;
    }

    std::ofstream output(outputPath, std::ios::binary);
    output << TableSource(moments);
    output.close();
    if (!output) {
        std::cerr << "solar-terms: cannot write " << outputPath << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        return Run(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "solar-terms: " << error.what() << "\n";
        return 1;
    }
}
