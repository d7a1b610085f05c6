#pragma once
// How the report writes its figures: durations, sizes, rates and verdicts.

#include <cmath>
#include <cstdio>
#include <string>

namespace quillon::bench {

inline std::string formatted(const char* pattern, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

inline std::string fixed(double value, int decimals)
{
    if (std::isnan(value))
        return "-";
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

inline std::string duration(double seconds)
{
    if (std::isnan(seconds))
        return "-";
    if (seconds < 0.001)
        return formatted("%.3f ms", seconds * 1e3);
    if (seconds < 1)
        return formatted("%.1f ms", seconds * 1e3);
    return formatted("%.2f s", seconds);
}

inline std::string ratio(double value)
{
    return std::isnan(value) ? "-" : formatted("%.2f x", value);
}

// File sizes, in millions of bytes.
inline std::string megabytes(double value)
{
    return formatted(value < 10 ? "%.2f MB" : "%.0f MB", value);
}

// Memory, from kilobytes (as the kernel counts them) to MiB.
inline std::string mebibytes(double kilobytes)
{
    return formatted("%.0f MiB", kilobytes / 1024);
}

inline std::string rate(double megabytesPerSecond)
{
    return formatted("%.0f MB/s", megabytesPerSecond);
}

inline std::string busyMark(bool busy)
{
    return busy ? " (**busy**)" : "";
}

// A figure measured while the machine was busy is no verdict; the verdict
// its wall time alone would give is kept in brackets.
inline std::string verdict(bool met, bool busy)
{
    if (busy)
        return met ? "**no verdict: busy** (met)" : "**no verdict: busy** (missed)";
    return met ? "met" : "**missed**";
}

}  // namespace quillon::bench
