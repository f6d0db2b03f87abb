#include <cstdio>
int main() { std::puts("edi-tool"); return 0; }
