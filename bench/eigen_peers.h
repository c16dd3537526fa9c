// The peers the kernel benchmark measures against, over Eigen.
#ifndef MATINV_BENCH_EIGEN_PEERS_H
#define MATINV_BENCH_EIGEN_PEERS_H

// Registers the Eigen benchmarks, which are compiled for this machine's
// whole instruction set: the strongest form of the peer.
void register_eigen_peers();

#endif  // MATINV_BENCH_EIGEN_PEERS_H
