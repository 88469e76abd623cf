// Runs of clusters, found by halving.
#include "cluster_runs.h"

run_table runs;

// The index of the first run that starts past cluster.
static unsigned runs_past(unsigned long cluster)
{
    unsigned low = 0, high = runs.count;
    while (low < high) {
        unsigned mid = (low + high) / 2;
        if (runs.run[mid].start <= cluster)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

static cluster_run *run_of(unsigned long cluster)
{
    unsigned i = runs_past(cluster);
    if (i == 0)
        return nullptr;
    cluster_run *r = &runs.run[i - 1];
    return cluster - r->start < r->count ? r : nullptr;
}

int runs_add(unsigned long cluster)
{
    unsigned i = runs_past(cluster);
    cluster_run *r = &runs.run[i - 1];
    if (i > 0) {
        if (cluster - r->start < r->count)
            return 0;
        // The cluster before, added last, is in the run before this
        // cluster, so that run ends at it: a longer run would hold this one.
        if (!runs.slot && runs.before + 1 == cluster) {
            r->count++;
            goto added;
        }
    }
    if (runs.count == runs.room) {
        runs.full = 1;
        return 0;
    }
    r = &runs.run[i];
    __builtin_memmove(r + 1, r, (runs.count - i) * sizeof(cluster_run));
    runs.count++;
    r->start = cluster;
    r->count = 1;
    r->chain = runs.chain;
    r->from = runs.before;
    r->slot = runs.slot;
added:
    runs.before = cluster;
    runs.slot = 0;
    return 1;
}

unsigned short runs_shared(unsigned long cluster, unsigned long from, unsigned char slot)
{
    const cluster_run *r = run_of(cluster);
    if (r == nullptr || (cluster != r->start ? !slot && from + 1 == cluster : slot == r->slot && from == r->from))
        return 0;
    return r->chain;
}
