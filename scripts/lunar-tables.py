#!/usr/bin/python3
"""Computes the packed tables of the lunar calendar unit (src/support/lunartables.cpp).

The Chinese calendar is astronomical: a month starts on the day (Beijing time, UTC+8) of a new
moon, the month holding the winter solstice is the eleventh, and in a year of thirteen months
the first month without a principal solar term is the leap month. The 24 solar terms fall where
the sun's apparent longitude is a multiple of 15 degrees.

New moons come from PyEphem (Debian package python3-ephem). The sun's apparent longitude does
not: PyEphem's is only good to about half an arcsecond, which is a quarter of a minute of time.
It applies the annual aberration as one constant, as if the earth's orbit were a circle, so its
sun runs up to 0.34" ahead around perihelion and behind around aphelion, and its precession
drifts from the IAU 2006 model by 0.3" a century. That put the winter solstice of 1951,
which falls a second after midnight in Beijing, on the 22nd instead of the 23rd. The longitude
is therefore computed with ERFA (Debian package python3-erfa): the earth's barycentric and
heliocentric motion from its DE405-fitted series, aberration from the true orbital velocity,
IAU 2006 precession and IAU 2000A nutation; together good to a few hundredths of an arcsecond,
under a second of time. Both use PyEphem's difference between dynamical and universal time, so
the terms and the new moons stand on one time scale.

Usage: /usr/bin/python3 scripts/lunar-tables.py > src/support/lunartables.cpp
It also lists on stderr the events that fall within five minutes of midnight, the only places
where a slightly different ephemeris could move a date by one day; scripts/lunar-check.py
recomputes the solar terms with another ephemeris and compares every day of the table.
"""
import datetime
import math
import sys
import warnings

import ephem
import erfa
import numpy

TZ = 8 / 24.0  # Beijing time
FIRST, LAST = 1901, 2050

# The earth's series is fitted for 1900-2100; the tables need two years before 1901 to label the
# first months, and there it is still far finer than a day needs.
warnings.filterwarnings('ignore', category=erfa.ErfaWarning)


def beijing(d):
    dt = ephem.Date(d + TZ).datetime()
    minutes = dt.hour * 60 + dt.minute
    if minutes < 5 or minutes >= 1435:
        print('close to midnight: %s' % dt, file=sys.stderr)
    return dt.date()


MJD0 = 2400000.5
EPHEM_MJD = 2415020.0 - MJD0  # PyEphem counts days from 1899-12-31 12:00
AU_PER_DAY_C = 173.1446326846693  # the speed of light in au/day


def sun_longitude(d):
    """Apparent geocentric ecliptic longitude of the sun, degrees, at universal time d."""
    tt = float(d) + EPHEM_MJD + ephem.delta_t(d) / 86400.0
    heliocentric, barycentric = erfa.epv00(MJD0, tt)
    sun = -heliocentric[0]
    distance = numpy.linalg.norm(sun)
    velocity = barycentric[1] / AU_PER_DAY_C
    seen = erfa.ab(sun / distance, velocity, distance, numpy.sqrt(1 - velocity @ velocity))
    x, y, z = erfa.pnm06a(MJD0, tt) @ seen  # true equator and equinox of date
    obliquity = erfa.obl06(MJD0, tt) + erfa.nut06a(MJD0, tt)[1]
    return math.degrees(math.atan2(y * math.cos(obliquity) + z * math.sin(obliquity), x)) % 360


def term_instant(lon, guess):
    lo, hi = guess - 20, guess + 20
    off = lambda t: (sun_longitude(t) - lon + 180) % 360 - 180
    for _ in range(60):
        mid = (lo + hi) / 2
        if off(mid) < 0:
            lo = mid
        else:
            hi = mid
    return ephem.Date((lo + hi) / 2)


def solar_terms():
    """(year, n) -> Beijing date of term n (1 = 小寒 at 285 degrees ... 24 = 冬至 at 270)."""
    terms = {}
    for y in range(FIRST - 2, LAST + 3):
        for n in range(1, 25):
            guess = ephem.Date(datetime.datetime(y, (n + 1) // 2, 6 if n % 2 else 21))
            terms[(y, n)] = beijing(term_instant((285 + 15 * (n - 1)) % 360, guess))
    return terms


def new_moons():
    out, d = [], ephem.Date('%d/11/1' % (FIRST - 3))
    while d < ephem.Date('%d/3/1' % (LAST + 3)):
        d = ephem.next_new_moon(d)
        out.append(beijing(d))
        d = ephem.Date(d + 1)
    return out


def month_labels(terms, moons):
    """index of a new moon -> (month number, is leap)."""
    principal = sorted(v for (y, n), v in terms.items() if n % 2 == 0)
    def holding(date):
        return next(i for i in range(len(moons) - 1) if moons[i] <= date < moons[i + 1])
    labels = {}
    for y in range(FIRST - 2, LAST + 1):
        a, b = holding(terms[(y, 24)]), holding(terms[(y + 1, 24)])
        leap = None
        if b - a == 13:
            leap = next(i for i in range(a + 1, b + 1)
                        if not any(moons[i] <= z < moons[i + 1] for z in principal))
        number = 11
        labels[a] = (11, False)
        for i in range(a + 1, b):
            if i == leap:
                labels[i] = (number, True)
            else:
                number = number % 12 + 1
                labels[i] = (number, False)
    return labels


def lunar_years(moons, labels):
    starts = {moons[i].year: i for i in sorted(labels) if labels[i] == (1, False)}
    years = []
    for y in range(FIRST, LAST + 1):
        word, bit, leap = 0, 15, 0
        for i in range(starts[y], starts[y + 1]):
            if (moons[i + 1] - moons[i]).days == 30:
                word |= 1 << bit
            bit -= 1
            if labels[i][1]:
                leap = labels[i][0]
        years.append((y, word, leap))
    return years


def main():
    terms = solar_terms()
    moons = new_moons()
    years = lunar_years(moons, month_labels(terms, moons))
    w = sys.stdout.write
    w('// Generated by scripts/lunar-tables.py from an astronomical computation (new moons and solar\n'
      '// terms in Beijing time); see lunartables.h for the encodings. Do not edit by hand.\n')
    w('#include "support/lunartables.h"\n\n')
    w('const quint16 kLunarMonthWords[kLunarYears] = {\n')
    for k in range(0, len(years), 10):
        row = years[k:k + 10]
        w('    %s  // %d-%d\n' % (' '.join('0x%04X,' % y[1] for y in row), row[0][0], row[-1][0]))
    w('};\n\n')
    w('const quint8 kLunarLeapMonths[kLunarYears / 2] = {\n')
    for k in range(0, len(years), 20):
        row = years[k:k + 20]
        pairs = ['0x%X%X,' % (row[j][2], row[j + 1][2]) for j in range(0, len(row), 2)]
        w('    %s  // %d-%d\n' % (' '.join(pairs), row[0][0], row[-1][0]))
    w('};\n\n')
    w('const quint8 kSolarTermDays[kLunarYears * 12] = {\n')
    for y in range(FIRST, LAST + 1):
        cells = []
        for m in range(1, 13):
            first, second = terms[(y, 2 * m - 1)], terms[(y, 2 * m)]
            assert first.month == m and second.month == m
            cells.append('0x%X%X,' % (15 - first.day, second.day - 15))
        w('    %s  // %d\n' % (' '.join(cells), y))
    w('};\n')


if __name__ == '__main__':
    main()
