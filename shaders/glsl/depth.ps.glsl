// Depth only: the depth prepass and shadow casters write no colour.
void main() {}
