#pragma once

#include <fstream>
#include <string>

/** The process's peak resident size in kB (-1 where the system does not tell), reset to the
    present one by `resetPeakResidentSize`: a test reads it before and after what it measures.
*/
inline long peakResidentKilobytes()
{
    std::ifstream status ("/proc/self/status");

    for (std::string line; std::getline (status, line);)
        if (line.rfind ("VmHWM:", 0) == 0)
            return std::stol (line.substr (6));

    return -1;
}

inline void resetPeakResidentSize()
{
    std::ofstream ("/proc/self/clear_refs") << "5";
}
