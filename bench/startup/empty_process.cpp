// The floor of a process start on this machine: a C++ program that does nothing, compiled and
// linked as the benchmarks are (the C++ runtime loaded, nothing else). bench/startup/run.sh
// times it beside the game's headless start.
int main() { return 0; }
