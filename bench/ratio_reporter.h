#pragma once

// Benchmarks that time the program's way of doing something side by side with the literal
// record-by-record way (or another reference) keep each run's real time here and print the
// ratio of each pair at the end.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
            m_cpuTimes[run.run_name.function_name] = run.GetAdjustedCPUTime();
        }
    }

    // Real time; CPU time, which a machine busy with other work disturbs less.
    double time(const std::string &name) const { return find(m_times, name); }
    double cpuTime(const std::string &name) const { return find(m_cpuTimes, name); }

    // "<what>: <program> ms, <referenceName> <reference> ms, ratio <reference / program>", for
    // real and CPU time.
    void printRatio(const char *what, const std::string &program, const std::string &reference,
                    const char *referenceName) const
    {
        const double ours = time(program);
        const double theirs = time(reference);
        if (ours > 0 && theirs > 0)
            std::printf("%s: %.2f ms, %s %.2f ms, ratio %.2f (CPU time: %.2f ms, %.2f ms, ratio %.2f)\n", what, ours,
                        referenceName, theirs, theirs / ours, cpuTime(program), cpuTime(reference),
                        cpuTime(reference) / cpuTime(program));
    }

private:
    static double find(const std::map<std::string, double> &times, const std::string &name)
    {
        const auto found = times.find(name);
        return found == times.end() ? 0 : found->second;
    }

    std::map<std::string, double> m_times;
    std::map<std::string, double> m_cpuTimes;
};
