// Runs a list of independent jobs in worker processes and gathers the text
// each job returns.
//
// Processes, not threads: the physics library counts its clamped sweeps and
// other statistics in plain global counters while a world steps, so two
// games stepping on two threads would race on them. A process per worker
// keeps every game to itself. Each worker takes the next job from a shared
// counter, so a slow job does not hold the others up; a job's text depends
// only on the job, never on which worker ran it or when.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kv::balance {

// Runs job(0) … job(count − 1) in `workers` processes forked from this one
// (which must not have started threads). `progress` (may be empty) is called
// in this process as jobs finish, with the number done so far. The result
// holds each job's text by its index; none when a worker failed.
std::optional<std::vector<std::string>> RunJobs(int count, int workers, const std::function<std::string(int)>& job,
                                                const std::function<void(int)>& progress);

}  // namespace kv::balance
