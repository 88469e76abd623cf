// The clusters of the chains the entry check judges, held as runs of
// clusters that follow one another, so that a pass over the whole FAT and a
// walk of every directory can tell a link or a slot of another chain that
// reaches one of them. Portable: both backends' checks can use it.
#ifndef PLATFORM_CLUSTER_RUNS_H
#define PLATFORM_CLUSTER_RUNS_H

// Clusters start to start + count - 1, each linking to the next.
struct cluster_run {
    unsigned long start;
    unsigned long from;     // the cluster before start in its chain; for a chain's first
                            // run, the sector that holds the chain's slot
    unsigned long count;
    unsigned short chain;   // the chain's number, from 1, in the order added
    unsigned char slot;     // for a chain's first run, its slot's index in that sector
                            // + 1 (a slot at sector 0 is none); else 0
};

// The runs in order of start, none overlapping, in a room the caller lends.
// chain, before and slot say whose clusters runs_add adds, and after what.
struct run_table {
    cluster_run *run;
    unsigned count, room;
    unsigned short chain;
    unsigned long before;   // the cluster added last; before a chain's first, the sector of its slot
    unsigned char slot;     // before a chain's first cluster, its slot's index + 1; then 0
    unsigned char full;     // a run did not fit: the table is not whole
};
extern run_table runs;

// Adds the chain's next cluster; 0 when a chain added before holds it, or
// this one does already, or the room is full.
int runs_add(unsigned long cluster);

// The chain of ours that cluster, reached from another, lands in when that is
// not the chain's own way in, else 0. From a FAT entry, from is the cluster
// it belongs to and slot 0: a chain's first cluster has no way in, any
// other only from the cluster before it. From a directory's slot, from is
// the slot's sector and slot its index + 1: only the chain's own slot may
// name its first cluster, and none another.
unsigned short runs_shared(unsigned long cluster, unsigned long from, unsigned char slot);

#endif
