#pragma once
// Runs the registered benchmarks with the options of the command line ("-…"); the other arguments
// belong to the benchmark program itself (its input folder).
#include <benchmark/benchmark.h>

#include <vector>

inline void runRegisteredBenchmarks(int argc, char** argv)
{
    std::vector<char*> options{argv[0]};
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] == '-')
            options.push_back(argv[i]);
    int count = int(options.size());
    benchmark::Initialize(&count, options.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
