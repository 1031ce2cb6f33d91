#!/usr/bin/python3
"""Checks the solar-term days of src/support/lunartables.cpp against a second computation.

scripts/lunar-tables.py finds the terms with ERFA (the earth from its DE405-fitted series, IAU 2006
precession, IAU 2000A nutation) on PyEphem's time scale. This script shares none of that: the sun
comes from libnova's VSOP87 series (Debian package libnova-0.16-0), nutation from libnova's IAU
1980 series, precession from the IAU 2006 angles written out below, aberration from the sun's
distance, and the difference between dynamical and universal time from the Espenak-Meeus fits
to observations up to 1971 and from the leap seconds of UTC after that (the clock in Beijing is
UTC + 8 since 1972; no leap second is assumed after 2017).

It prints every term whose Beijing day differs from the table, and the terms that fall within a
minute of midnight with the seconds they are away from it. Exit status 1 when a day differs.

Usage: /usr/bin/python3 scripts/lunar-check.py [path/to/lunartables.cpp]
"""
import ctypes
import datetime
import math
import os
import re
import sys

FIRST, LAST = 1901, 2050
ARCSEC = math.pi / 180 / 3600

nova = ctypes.CDLL('libnova-0.16.so.0')


class Helio(ctypes.Structure):
    _fields_ = [('L', ctypes.c_double), ('B', ctypes.c_double), ('R', ctypes.c_double)]


class Nutation(ctypes.Structure):
    _fields_ = [('longitude', ctypes.c_double), ('obliquity', ctypes.c_double),
                ('ecliptic', ctypes.c_double)]


# (date from which it holds, TAI - UTC in seconds)
LEAP_SECONDS = [((1972, 1, 1), 10), ((1972, 7, 1), 11), ((1973, 1, 1), 12), ((1974, 1, 1), 13),
                ((1975, 1, 1), 14), ((1976, 1, 1), 15), ((1977, 1, 1), 16), ((1978, 1, 1), 17),
                ((1979, 1, 1), 18), ((1980, 1, 1), 19), ((1981, 7, 1), 20), ((1982, 7, 1), 21),
                ((1983, 7, 1), 22), ((1985, 7, 1), 23), ((1988, 1, 1), 24), ((1990, 1, 1), 25),
                ((1991, 1, 1), 26), ((1992, 7, 1), 27), ((1993, 7, 1), 28), ((1994, 7, 1), 29),
                ((1996, 1, 1), 30), ((1997, 7, 1), 31), ((1999, 1, 1), 32), ((2006, 1, 1), 33),
                ((2009, 1, 1), 34), ((2012, 7, 1), 35), ((2015, 7, 1), 36), ((2017, 1, 1), 37)]

JD_UNIX = 2440587.5


def jd_of(dt):
    return JD_UNIX + (dt - datetime.datetime(1970, 1, 1)).total_seconds() / 86400.0


def datetime_of(jd):
    return datetime.datetime(1970, 1, 1) + datetime.timedelta(days=jd - JD_UNIX)


def delta_t(jd_ut):
    """TT - UT in seconds (UT being UTC from 1972 on)."""
    when = datetime_of(jd_ut)
    if when.year >= 1972:
        tai = max(s for start, s in LEAP_SECONDS if when >= datetime.datetime(*start))
        return 32.184 + tai
    y = when.year + (when.timetuple().tm_yday - 0.5) / 365.25
    if y < 1920:
        t = y - 1900
        return -2.79 + 1.494119 * t - 0.0598939 * t**2 + 0.0061966 * t**3 - 0.000197 * t**4
    if y < 1941:
        t = y - 1920
        return 21.20 + 0.84493 * t - 0.076100 * t**2 + 0.0020936 * t**3
    if y < 1961:
        t = y - 1950
        return 29.07 + 0.407 * t - t**2 / 233 + t**3 / 2547
    t = y - 1975
    return 45.45 + 1.067 * t - t**2 / 260 - t**3 / 718


def precess(lon, lat, jde):
    """Ecliptic longitude of J2000 to the ecliptic and equinox of date, IAU 2006 angles."""
    t = (jde - 2451545.0) / 36525.0
    pi_a = (46.998973 * t - 0.0334926 * t**2 - 0.00012559 * t**3) * ARCSEC
    big_pi = (629546.7936 - 867.95758 * t + 0.157992 * t**2 - 0.0005371 * t**3) * ARCSEC
    p_a = (5028.796195 * t + 1.1054348 * t**2 + 0.00007964 * t**3) * ARCSEC
    a = (math.cos(pi_a) * math.cos(lat) * math.sin(big_pi - lon)
         - math.sin(pi_a) * math.sin(lat))
    b = math.cos(lat) * math.cos(big_pi - lon)
    return p_a + big_pi - math.atan2(a, b)


def sun_longitude(jd_ut):
    jde = jd_ut + delta_t(jd_ut) / 86400.0
    h = Helio()
    nova.ln_get_solar_geom_coords(ctypes.c_double(jde), ctypes.byref(h))
    n = Nutation()
    nova.ln_get_nutation(ctypes.c_double(jde), ctypes.byref(n))
    lon = precess(math.radians(h.L), math.radians(h.B), jde)
    return (math.degrees(lon) + n.longitude - 20.4898 / 3600 / h.R) % 360


def term_instant(lon, guess):
    lo, hi = guess - 20, guess + 20
    for _ in range(50):
        mid = (lo + hi) / 2
        if (sun_longitude(mid) - lon + 180) % 360 - 180 < 0:
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


def table_days(path):
    text = open(path, encoding='utf-8').read()
    body = text[text.index('kSolarTermDays'):]
    rows = re.findall(r'^\s*((?:0x[0-9A-F]{2},\s*){12})\s*//\s*(\d{4})', body, re.M)
    days = {}
    for cells, year in rows:
        for m, cell in enumerate(re.findall(r'0x([0-9A-F]{2})', cells), start=1):
            b = int(cell, 16)
            days[(int(year), 2 * m - 1)] = datetime.date(int(year), m, 15 - (b >> 4))
            days[(int(year), 2 * m)] = datetime.date(int(year), m, 15 + (b & 15))
    return days


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '../src/support/lunartables.cpp')
    table = table_days(path)
    if len(table) != (LAST - FIRST + 1) * 24:
        sys.exit('%s: found %d solar terms' % (path, len(table)))
    differ = 0
    for y in range(FIRST, LAST + 1):
        for n in range(1, 25):
            guess = jd_of(datetime.datetime(y, (n + 1) // 2, 6 if n % 2 else 21))
            beijing = datetime_of(term_instant((285 + 15 * (n - 1)) % 360, guess) + 8 / 24.0)
            seconds = (beijing - datetime.datetime.combine(beijing.date(), datetime.time())).total_seconds()
            margin = min(seconds, 86400 - seconds)
            if beijing.date() != table[(y, n)]:
                differ += 1
                print('differs: term %2d of %d at %s, the table has %s' % (n, y, beijing, table[(y, n)]))
            elif margin < 60:
                print('near midnight: term %2d of %d at %s (%.1f s)' % (n, y, beijing, margin))
    print('%d of %d solar-term days differ' % (differ, len(table)))
    sys.exit(1 if differ else 0)


if __name__ == '__main__':
    main()
